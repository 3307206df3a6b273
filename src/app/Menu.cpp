/*
 * Runs the pause menu's screens and edits its own copy of the settings. Commands, clicks and
 * captured keys change the selection, the screen or a setting, and the returned MenuResult tells
 * the caller what to apply, save or do to the game. Changed keys pile up in unsaved_ and are
 * handed over when the player leaves the options screen or the menu closes, while new values are
 * to be applied at once. view() rebuilds the whole picture from the current state, and its items
 * must stay in the order and number that itemCount() and choose() assume.
 */
#include "app/Menu.h"

#include "app/Bindings.h"
#include "app/KeyNames.h"
#include "app/MenuItems.h"

#include <algorithm>

namespace {

constexpr const char* PauseItems[] = {"Resume", "Options", "Restart", "How to play", "Quit"};
// The values are indexes into PauseItems, so both lists have to keep the same order; choose()
// compares them with selected_.
enum PauseItem { Resume, Options, Restart, HowToPlay, Quit };

MenuResult applied()
{
    MenuResult result;
    result.apply = true;
    return result;
}

SettingsKey bindingKey(std::size_t action) { return {"input", ActionKeys[action]}; }

std::string keyText(int key)
{
    const std::string name = keyName(key);
    return name.empty() ? "(none)" : name;
}

// Label and value in two columns of the monospaced font.
std::string columns(const std::string& label, const std::string& value, std::size_t width = 18)
{
    return label + std::string(label.size() < width ? width - label.size() : 1, ' ') + value;
}

} // namespace

void Menu::open()
{
    open_ = true;
    enter(MenuScreen::Pause);
}

// Every change of screen comes through here, which also ends a wait for a key and clears the note.
// A note meant to be seen must therefore be set after this call.
void Menu::enter(MenuScreen screen, int selected)
{
    screen_ = screen;
    selected_ = selected;
    waiting_ = false;
    note_.clear();
}

// Counts the lines that can be selected, not plain text. It bounds the wrap-around in command()
// and the indexes from the mouse, so a new item in view() needs its place here too.
int Menu::itemCount() const
{
    switch (screen_) {
    case MenuScreen::Pause: return int(std::size(PauseItems));
    case MenuScreen::Options: return int(optionItems().size()) + 2; // key bindings, back
    case MenuScreen::Bindings: return int(ActionCount) + 2;        // reset to defaults, back
    case MenuScreen::HowToPlay: return 1;                          // back
    }
    return 0;
}

// Stepping one option ten times still leaves a single entry, so the key is handed over for saving
// once.
void Menu::changed(const SettingsKey& key)
{
    if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end())
        unsaved_.push_back(key);
}

MenuResult Menu::command(MenuCommand command)
{
    if (!open_)
        return {};
    // While a binding waits, the arrows and Choose do nothing, so the selection still names the
    // action being bound when keyPressed gets the key.
    if (waiting_) {
        if (command == MenuCommand::Back)
            enter(MenuScreen::Bindings, selected_);
        return {};
    }
    const int count = itemCount();
    switch (command) {
    // Adding count - 1 rather than subtracting 1 keeps the left side of % from going negative:
    // with 5 items, Up from 0 gives 4.
    case MenuCommand::Up: selected_ = (selected_ + count - 1) % count; break;
    case MenuCommand::Down: selected_ = (selected_ + 1) % count; break;
    // This case and the three below return directly and so skip the clearing of the note, which
    // lets choose() leave one on show.
    case MenuCommand::Left: return step(-1);
    case MenuCommand::Right: return step(+1);
    case MenuCommand::Choose: return choose();
    case MenuCommand::Back: return back();
    }
    note_.clear();
    return {};
}

MenuResult Menu::step(int direction)
{
    if (screen_ != MenuScreen::Options || selected_ >= int(optionItems().size()))
        return {};
    const OptionItem& item = optionItems()[std::size_t(selected_)];
    const std::string before = item.show(settings_);
    item.step(settings_, direction);
    // Compares the displayed text, not the value: a step that leaves the text as it was, as at the
    // end of a range, is neither applied nor marked for saving.
    if (item.show(settings_) == before)
        return {};
    changed(item.key);
    return applied();
}

// Item indexes follow the order in view(): on the options and bindings screens the list comes
// first, then one extra entry, then Back.
MenuResult Menu::choose()
{
    switch (screen_) {
    case MenuScreen::Pause:
        switch (selected_) {
        case Resume: return close(MenuAction::Resume);
        case Options: enter(MenuScreen::Options); return {};
        case Restart: return close(MenuAction::Restart);
        case HowToPlay: enter(MenuScreen::HowToPlay); return {};
        case Quit: return close(MenuAction::Quit);
        }
        return {};
    case MenuScreen::Options: {
        const int options = int(optionItems().size());
        // Options flagged as a choice move one step on with Enter; the others answer to Left and
        // Right alone.
        if (selected_ < options)
            return optionItems()[std::size_t(selected_)].choice ? step(+1) : MenuResult{};
        if (selected_ == options) {
            enter(MenuScreen::Bindings);
            return {};
        }
        return back();
    }
    case MenuScreen::Bindings:
        if (selected_ < int(ActionCount)) {
            waiting_ = true;
            note_ = "Press a key for " + std::string(actionLabel(Action(selected_))) + "  (Backspace: none, Esc: cancel)";
            return {};
        }
        if (selected_ == int(ActionCount)) {
            settings_.keys = DefaultKeys;
            // Marks all bindings, even those already at their default, so the player's file is
            // brought into line whatever it held.
            for (std::size_t action = 0; action < ActionCount; ++action)
                changed(bindingKey(action));
            note_ = "Every key is back to the game's own";
            return applied();
        }
        return back();
    case MenuScreen::HowToPlay: return back();
    }
    return {};
}

MenuResult Menu::back()
{
    switch (screen_) {
    case MenuScreen::Pause: return close(MenuAction::Resume);
    case MenuScreen::Options: {
        // Goes back with Options still selected, so the player stands on the item they came from.
        enter(MenuScreen::Pause, Options);
        MenuResult result;
        // result.save is new and empty, so the swap hands over the list and empties unsaved_ in
        // one go; the same keys are not returned a second time.
        result.save.swap(unsaved_);
        return result;
    }
    // The option count is also the index of "Key bindings", the item that leads here. Nothing is
    // saved yet: changed bindings wait until the options screen is left or the menu closes.
    case MenuScreen::Bindings: enter(MenuScreen::Options, int(optionItems().size())); return {};
    case MenuScreen::HowToPlay: enter(MenuScreen::Pause, HowToPlay); return {};
    }
    return {};
}

// Any way of closing hands over the unsaved changes, Restart and Quit included, so a change made
// just before is not lost.
MenuResult Menu::close(MenuAction action)
{
    open_ = false;
    enter(MenuScreen::Pause);
    MenuResult result;
    result.action = action;
    result.save.swap(unsaved_);
    return result;
}

// Takes the key for the selected action. A refused key sets a note and keeps waiting; a bound key
// or Escape ends the wait through enter().
MenuResult Menu::keyPressed(int key)
{
    if (!open_ || !waiting_)
        return {};
    const auto action = std::size_t(selected_);
    if (key == GLFW_KEY_ESCAPE) {
        enter(MenuScreen::Bindings, selected_);
        return {};
    }
    if (key == GLFW_KEY_BACKSPACE) {
        // Without it, only losing the focus would open the menu again.
        if (action == ActionPause) {
            note_ = "The menu needs a key: press one, or Esc";
            return {};
        }
        // "No key" is stored as GLFW_KEY_UNKNOWN. Several actions may hold it at once, so the
        // exchange below leaves it out.
        key = GLFW_KEY_UNKNOWN;
    } else if (isFixedKey(key) || keyName(key).empty()) {
        // Keys without a name are refused because a name is how bindings are shown.
        note_ = (keyName(key).empty() ? std::string("That key has no name") : keyName(key) + " is the game's own")
                + ": press another, or Esc";
        return {};
    }
    KeyBindings& keys = settings_.keys;
    for (std::size_t other = 0; other < ActionCount; ++other)
        if (other != action && key != GLFW_KEY_UNKNOWN && keys[other] == key) {
            // Needs the action's old key, so it must run before the assignment below. With W on
            // this action and S on another, pressing S gives this one S and the other W.
            keys[other] = keys[action];
            changed(bindingKey(other));
        }
    keys[action] = key;
    changed(bindingKey(action));
    enter(MenuScreen::Bindings, selected_);
    return applied();
}

// Pointing is ignored during a wait for a key, since moving the selection would move the binding
// to another action.
void Menu::hover(int item)
{
    if (open_ && !waiting_ && item >= 0 && item < itemCount())
        selected_ = item;
}

MenuResult Menu::click(int item)
{
    if (!open_ || waiting_ || item < 0 || item >= itemCount())
        return {};
    selected_ = item;
    return choose();
}

MenuView Menu::view() const
{
    MenuView view;
    view.open = open_;
    if (!open_)
        return view;
    int index = 0;
    // index advances for selectable items alone, so text lines between them do not shift the
    // numbers that hover() and click() receive.
    const auto item = [&](std::string text) {
        view.lines.push_back({std::move(text), true, index == selected_, true});
        ++index;
    };
    const auto text = [&](std::string line) { view.lines.push_back({std::move(line), false, false, false}); };
    const KeyBindings& keys = settings_.keys;
    switch (screen_) {
    case MenuScreen::Pause:
        view.title = "Paused";
        for (const char* name : PauseItems)
            item(name);
        if (!recordLines_.empty())
            text("");
        for (const std::string& line : recordLines_)
            text(line);
        view.footer = "Enter: choose   Esc or " + keyText(keys[ActionPause]) + ": resume";
        break;
    case MenuScreen::Options: {
        view.title = "Options";
        bool later = false;
        for (const OptionItem& option : optionItems()) {
            item(columns(option.label, "< " + option.show(settings_) + " >") + (option.nextStart ? " *" : ""));
            later = later || option.nextStart;
        }
        item("Key bindings");
        item("Back");
        if (later)
            text("* taken when the game next starts");
        // The calibration mark goes with the brightness option, found by its settings key rather
        // than its position, so the options can be reordered.
        view.calibration = selected_ < int(optionItems().size())
                           && optionItems()[std::size_t(selected_)].key == SettingsKey{"window", "brightness"};
        if (view.calibration)
            text("Raise until the mark at the right is barely visible");
        view.footer = "Left/Right: change   Enter: choose   Esc: back";
        break;
    }
    case MenuScreen::Bindings:
        view.title = "Key bindings";
        // The row being bound shows "..." in place of its key until the wait ends.
        for (std::size_t action = 0; action < ActionCount; ++action)
            item(columns(actionLabel(Action(action)), waiting_ && int(action) == selected_ ? "..." : keyText(keys[action])));
        item("Reset to defaults");
        item("Back");
        view.footer = waiting_ ? "" : "Enter: rebind   Esc: back";
        break;
    case MenuScreen::HowToPlay:
        view.title = "How to play";
        for (const char* line : {"Survive the 3-minute countdown in the dark",
                                 "forest. Every ten seconds a ghost rises and",
                                 "drifts towards you; a touch costs one of your",
                                 "three lives. The backpack freezes every ghost",
                                 "for twenty seconds; the grail gives a life.",
                                 "Push the loose stones about. Do not fall off",
                                 "the edge of the world.", ""})
            text(line);
        // Stops one short of the last action and passes over ActionResetCamera. The pause key has
        // its own line below.
        for (std::size_t action = 0; action + 1 < ActionCount; ++action)
            if (action != ActionResetCamera)
                text(columns(keyText(keys[action]), actionLabel(Action(action)), 12));
        text(columns("mouse", "Look around", 12));
        text(columns(keyText(keys[ActionPause]), "Pause and this menu", 12));
        text(columns("ESCAPE", "Quit (in a menu: back)", 12));
        text(columns("F11", "Full screen", 12));
        item("Back");
        view.footer = "Enter or Esc: back";
        break;
    }
    if (!note_.empty()) {
        text("");
        text(note_);
    }
    return view;
}

std::string menuHint(const KeyBindings& keys)
{
    // Reads the current binding, so the hint follows a rebound key; with pause unbound it names
    // Esc instead.
    const std::string pause = keyName(keys[ActionPause]);
    return "Survive 3 minutes. " + (pause.empty() ? std::string("Esc quits") : pause + ": menu and help");
}
