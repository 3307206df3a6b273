// The pause menu as a state machine without a window: screens, the selected item, the key
// being rebound, and its own copy of the settings it changes. It takes MenuCommand values
// (whatever device they come from), raw keys while it waits for a binding, and the mouse by
// item index; each returns what the app must do. view() says what to draw.
#pragma once

#include "app/MenuCommand.h"
#include "app/Settings.h"
#include "app/UserSettings.h"
#include "scene/MenuView.h"

#include <string>
#include <vector>

enum class MenuScreen { Pause, Options, Bindings, HowToPlay };
enum class MenuAction { Stay, Resume, Restart, Quit };

struct MenuResult {
    MenuAction action = MenuAction::Stay; // the menu is closed when it is not Stay
    bool apply = false;                   // settings() changed: take them now
    std::vector<SettingsKey> save;        // keys to write to the player's file now
};

class Menu {
public:
    explicit Menu(const Settings& settings) : settings_(settings) {}

    bool isOpen() const { return open_; }
    // The pause screen, its first item.
    void open();
    // The pause key from any screen: closed, with what was changed to save.
    MenuResult resume() { return open_ ? close(MenuAction::Resume) : MenuResult{}; }
    MenuScreen screen() const { return screen_; }
    int selected() const { return selected_; }
    int itemCount() const;
    // A binding's "press a key": the next key press is for keyPressed.
    bool waitingForKey() const { return waiting_; }
    const Settings& settings() const { return settings_; }

    MenuResult command(MenuCommand command);
    // A key pressed while waitingForKey(): bound to the action (an action holding it already
    // gets the old key in exchange); Backspace leaves the action without a key, Escape cancels.
    MenuResult keyPressed(int key);
    // The mouse, by item index on the open screen: pointing selects, clicking chooses.
    void hover(int item);
    MenuResult click(int item);

    // Lines the pause screen shows under its items (the player's records); none by default.
    void setRecordLines(std::vector<std::string> lines) { recordLines_ = std::move(lines); }

    MenuView view() const;

private:
    MenuResult choose();
    MenuResult back();
    MenuResult step(int direction);
    MenuResult close(MenuAction action);
    void enter(MenuScreen screen, int selected = 0);
    void changed(const SettingsKey& key);

    Settings settings_;
    bool open_ = false;
    MenuScreen screen_ = MenuScreen::Pause;
    int selected_ = 0;
    bool waiting_ = false;
    std::string note_; // one line of feedback under the items ("press a key", a refusal)
    std::vector<SettingsKey> unsaved_;
    std::vector<std::string> recordLines_;
};

// The line under the title at the first game's start: the goal and the key that opens the menu.
std::string menuHint(const KeyBindings& keys);
