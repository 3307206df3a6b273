/*
 * Drives the pause menu without a window: tests send it commands, hovers, clicks and key presses,
 * then look at its screen, selection, settings and the result of each call. A result tells the
 * caller what to do next: an action such as Resume or Quit, whether to apply changed settings now,
 * and which settings keys to save. Changes are applied at once but handed over for saving only
 * when the options are left or the menu is resumed. A menu must be opened before it reacts, and
 * most tests reach an item by its position, so the order of items matters here.
 */
#include "app/Menu.h"
#include "app/MenuItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using C = MenuCommand;

// On the options screen this is also the index of the key bindings item, which follows the option
// items; the item after it goes back.
const int OptionsCount = int(optionItems().size());
// Position of a setting among the option items, which is also how many Downs lead to it from the
// top of the options screen. Gives -1 if no item has that key.
int optionIndex(const char* section, const char* key)
{
    const auto& items = optionItems();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const OptionItem& item) { return item.key == SettingsKey{section, key}; });
    return at == items.end() ? -1 : int(at - items.begin());
}

// The commands are sent to a freshly opened menu. lastAction is the action of the last command
// alone, and Stay when there are none.
struct NavigationCase {
    const char* name;
    std::vector<MenuCommand> commands;
    MenuScreen screen;
    int selected;
    MenuAction lastAction;
    bool open;
};

TEST(Menu, NavigatesBacksOutAndCloses)
{
    // The pause screen has Resume at 0, options at 1, Restart at 2, how to play at 3 and Quit at
    // 4, so Up from Resume lands on 4. Backing out of an inner screen selects the item that led
    // there, while closing the menu returns to the pause screen with item 0 selected. That is why
    // the Quit row expects 0 and not 4.
    const NavigationCase cases[] = {
        {"opens on Resume", {}, MenuScreen::Pause, 0, MenuAction::Stay, true},
        {"Resume resumes", {C::Choose}, MenuScreen::Pause, 0, MenuAction::Resume, false},
        {"down wraps round", {C::Up}, MenuScreen::Pause, 4, MenuAction::Stay, true},
        {"Quit", {C::Up, C::Choose}, MenuScreen::Pause, 0, MenuAction::Quit, false},
        {"Restart", {C::Down, C::Down, C::Choose}, MenuScreen::Pause, 0, MenuAction::Restart, false},
        {"back from the top resumes", {C::Back}, MenuScreen::Pause, 0, MenuAction::Resume, false},
        {"into options", {C::Down, C::Choose}, MenuScreen::Options, 0, MenuAction::Stay, true},
        {"options back to its item", {C::Down, C::Choose, C::Down, C::Back}, MenuScreen::Pause, 1, MenuAction::Stay,
         true},
        {"options' last item goes back", {C::Down, C::Choose, C::Up, C::Choose}, MenuScreen::Pause, 1,
         MenuAction::Stay, true},
        {"into key bindings", {C::Down, C::Choose, C::Up, C::Up, C::Choose}, MenuScreen::Bindings, 0,
         MenuAction::Stay, true},
        {"bindings back to options", {C::Down, C::Choose, C::Up, C::Up, C::Choose, C::Back}, MenuScreen::Options,
         OptionsCount, MenuAction::Stay, true},
        {"how to play and back", {C::Up, C::Up, C::Choose, C::Choose}, MenuScreen::Pause, 3, MenuAction::Stay, true},
        {"left and right move nothing on the pause screen", {C::Left, C::Right}, MenuScreen::Pause, 0,
         MenuAction::Stay, true},
    };
    for (const NavigationCase& c : cases) {
        // A new menu for each row, so that no selection or closed state carries over from the row
        // before.
        Menu menu{Settings{}};
        menu.open();
        MenuAction last = MenuAction::Stay;
        for (const MenuCommand command : c.commands)
            last = menu.command(command).action;
        EXPECT_EQ(menu.screen(), c.screen) << c.name;
        EXPECT_EQ(menu.selected(), c.selected) << c.name;
        EXPECT_EQ(last, c.lastAction) << c.name;
        EXPECT_EQ(menu.isOpen(), c.open) << c.name;
        EXPECT_EQ(menu.view().open, c.open) << c.name;
    }
}

TEST(Menu, ClosedMenuIgnoresEverything)
{
    // open() is left out on purpose. Otherwise Choose would resume, as it does on the first item
    // of an open menu.
    Menu menu{Settings{}};
    EXPECT_EQ(menu.command(C::Choose).action, MenuAction::Stay);
    EXPECT_EQ(menu.click(0).action, MenuAction::Stay);
    EXPECT_EQ(menu.resume().action, MenuAction::Stay);
    EXPECT_FALSE(menu.view().open);
}

TEST(Menu, MouseSelectsAndChoosesByItem)
{
    Menu menu{Settings{}};
    menu.open();
    menu.hover(3);
    EXPECT_EQ(menu.selected(), 3);
    menu.hover(99); // beyond the items: nothing
    EXPECT_EQ(menu.selected(), 3);
    // The click names its own item and needs no hover first: item 3 is still selected, yet item 4,
    // Quit, is chosen.
    EXPECT_EQ(menu.click(4).action, MenuAction::Quit);
}

// Every settings key the game reads is in the menu or in the one list of keys it leaves out,
// and every item names a key the game reads.
TEST(Menu, ItemsAndSettingsKeysMatchOneToOne)
{
    // Gathers the keys that the two screens can change: the option items, and each action's
    // binding under the section "input".
    std::vector<SettingsKey> inMenu;
    for (const OptionItem& item : optionItems())
        inMenu.push_back(item.key);
    for (const char* action : ActionKeys)
        inMenu.push_back({"input", action});
    const std::vector<SettingsKey> all = settingsKeys();
    const auto has = [](const std::vector<SettingsKey>& keys, const SettingsKey& key) {
        return std::count(keys.begin(), keys.end(), key);
    };
    // A sum of 0 means a setting was added and forgotten; 2 means it has two items, or has one and
    // is also listed as left out.
    for (const SettingsKey& key : all)
        EXPECT_EQ(has(inMenu, key) + has(keysNotInMenu(), key), 1)
            << "[" << key.section << "] " << key.key << ": one item, or listed as left out";
    // The other direction: a misspelled or removed key would pass the loop above unnoticed, but
    // counts 0 here.
    for (const SettingsKey& key : inMenu)
        EXPECT_EQ(has(all, key), 1) << "[" << key.section << "] " << key.key << " is no settings key";
    for (const SettingsKey& key : keysNotInMenu())
        EXPECT_EQ(has(all, key), 1) << "[" << key.section << "] " << key.key << " is no settings key";
}

// changed says whether the commands applied anything, not whether the final value differs from the
// first: muting and unmuting ends where it began and still counts.
struct StepCase {
    const char* name;
    const char* section;
    const char* key;
    std::vector<MenuCommand> commands;
    void (*set)(Settings&); // the value before
    void (*check)(const Settings&);
    bool changed;
};

TEST(Menu, OptionsStepChangeAndSaveOnLeaving)
{
    // Sliders move by a step and stop at their ends: sensitivity goes from 0.1 over 0.15 to 0.2,
    // and music volume already at 1 stays there and reports no change. A value off the grid goes
    // to the next grid point, so a field of view of 63 steps left to 60. Choices have no end and
    // go round, so Left from the first one gives the last.
    const StepCase cases[] = {
        {"sensitivity doubles in two steps", "input", "sensitivity", {C::Right, C::Right}, [](Settings&) {},
         [](const Settings& s) { EXPECT_FLOAT_EQ(s.sensitivity, 0.2f); }, true},
        {"a slider stops at its end", "audio", "music_volume", {C::Right, C::Choose}, [](Settings&) {},
         [](const Settings& s) { EXPECT_FLOAT_EQ(s.musicVolume, 1.0f); }, false},
        {"an odd value steps onto the grid", "camera", "fov", {C::Left}, [](Settings& s) { s.fov = 63.0f; },
         [](const Settings& s) { EXPECT_FLOAT_EQ(s.fov, 60.0f); }, true},
        {"Enter toggles", "input", "invert_y", {C::Choose}, [](Settings&) {},
         [](const Settings& s) { EXPECT_TRUE(s.invertY); }, true},
        {"toggled twice is as before, still saved", "audio", "mute", {C::Right, C::Left}, [](Settings&) {},
         [](const Settings& s) { EXPECT_FALSE(s.mute); }, true},
        {"a choice goes round", "window", "antialiasing", {C::Left}, [](Settings&) {},
         [](const Settings& s) { EXPECT_EQ(s.antialiasing, 8); }, true},
        {"bloom auto to full", "window", "bloom_quality", {C::Right}, [](Settings&) {},
         [](const Settings& s) { EXPECT_EQ(s.bloomQuality, BloomSetting::Full); }, true},
        {"a named value goes round backwards", "window", "bloom_quality", {C::Left}, [](Settings&) {},
         [](const Settings& s) { EXPECT_EQ(s.bloomQuality, BloomSetting::Chain); }, true},
        {"headphone sound from auto to on", "audio", "hrtf", {C::Choose}, [](Settings&) {},
         [](const Settings& s) { EXPECT_EQ(s.hrtf, audio::Hrtf::On); }, true},
        {"a pad value inside its settings", "gamepad", "deadzone", {C::Right}, [](Settings&) {},
         [](const Settings& s) { EXPECT_FLOAT_EQ(s.gamepad.deadZone, 0.2f); }, true},
    };
    for (const StepCase& c : cases) {
        Settings before;
        // The starting value has to be set before the menu is built, since the menu works on the
        // settings it is given then.
        c.set(before);
        Menu menu{before};
        menu.open();
        menu.command(C::Down);
        menu.command(C::Choose);
        const int at = optionIndex(c.section, c.key);
        ASSERT_GE(at, 0) << c.name;
        for (int i = 0; i < at; ++i)
            menu.command(C::Down);
        bool applied = false;
        // The call stands to the left of the || so that it runs for each command. The other way
        // round, the first applied change would keep the later commands from being sent.
        for (const MenuCommand command : c.commands)
            applied = menu.command(command).apply || applied;
        EXPECT_EQ(applied, c.changed) << c.name;
        c.check(menu.settings());
        // Leaves the options for the pause screen, which is when the changed keys are handed over.
        const MenuResult left = menu.command(C::Back);
        const std::vector<SettingsKey> expected =
            c.changed ? std::vector<SettingsKey>{{c.section, c.key}} : std::vector<SettingsKey>{};
        EXPECT_EQ(left.save, expected) << c.name;
        // This second Back leaves the pause screen and resumes. The keys must not be handed over
        // again.
        EXPECT_TRUE(menu.command(C::Back).save.empty()) << c.name << ": saved once";
    }
}

TEST(Menu, ResumingFromOptionsSavesWhatChanged)
{
    Menu menu{Settings{}};
    menu.open();
    menu.command(C::Down);
    menu.command(C::Choose);
    // The options open on their first item, which has to be sensitivity for this test; a new item
    // in front of it would change the key expected below.
    menu.command(C::Right);
    // Skips the way back through the pause screen, so the keys to save must come in the same
    // result as Resume or the change would be lost.
    const MenuResult result = menu.resume();
    EXPECT_EQ(result.action, MenuAction::Resume);
    EXPECT_EQ(result.save, (std::vector<SettingsKey>{{"input", "sensitivity"}}));
}

TEST(Menu, BrightnessShowsTheCalibrationPicture)
{
    Menu menu{Settings{}};
    menu.open();
    menu.command(C::Down);
    menu.command(C::Choose);
    EXPECT_FALSE(menu.view().calibration);
    // Hovering selects the item, and the picture depends on the selection alone; no value is
    // changed.
    menu.hover(optionIndex("window", "brightness"));
    EXPECT_TRUE(menu.view().calibration);
}

// In the bindings screen with the action's item selected and waiting for its key.
Menu waitingFor(Action action, const Settings& settings = {})
{
    Menu menu{settings};
    menu.open();
    menu.command(C::Down);
    menu.command(C::Choose);
    menu.hover(OptionsCount); // key bindings
    menu.command(C::Choose);
    // The bindings screen lists the actions in the order of their enum, so an action's value is
    // its item's index.
    menu.hover(action);
    menu.command(C::Choose);
    return menu;
}

// applied and stillWaiting together tell the outcomes apart: a binding taken is applied and ends
// the wait, Escape applies nothing and ends it, and a refused key applies nothing and keeps
// waiting for another.
struct BindingCase {
    const char* name;
    Action action;
    int key;
    KeyBindings expected;
    bool applied;
    bool stillWaiting;
};

// The default bindings with some replaced. Comparing the whole set shows that no other action's
// key was touched.
KeyBindings with(std::initializer_list<std::pair<Action, int>> changes)
{
    KeyBindings keys = DefaultKeys;
    for (const auto& [action, key] : changes)
        keys[action] = key;
    return keys;
}

TEST(Menu, RebindsSwapsClearsAndRefuses)
{
    // Jump starts on SPACE and crouch on C, so pressing C for jump hands SPACE to crouch and no
    // key serves two actions. GLFW_KEY_UNKNOWN has two roles: stored in a binding it means no key,
    // but as a pressed key it is refused. Pressing the key an action already has still counts as
    // applied.
    const BindingCase cases[] = {
        {"a free key", ActionJump, GLFW_KEY_J, with({{ActionJump, GLFW_KEY_J}}), true, false},
        {"a key another action has is swapped", ActionJump, GLFW_KEY_C,
         with({{ActionJump, GLFW_KEY_C}, {ActionCrouch, GLFW_KEY_SPACE}}), true, false},
        {"its own key again", ActionJump, GLFW_KEY_SPACE, DefaultKeys, true, false},
        {"Backspace leaves it without a key", ActionJump, GLFW_KEY_BACKSPACE,
         with({{ActionJump, GLFW_KEY_UNKNOWN}}), true, false},
        {"Escape cancels", ActionJump, GLFW_KEY_ESCAPE, DefaultKeys, false, false},
        {"a key of the game's own is refused", ActionJump, GLFW_KEY_F3, DefaultKeys, false, true},
        {"a key without a name is refused", ActionJump, GLFW_KEY_UNKNOWN, DefaultKeys, false, true},
        {"the menu's key is never cleared", ActionPause, GLFW_KEY_BACKSPACE, DefaultKeys, false, true},
    };
    for (const BindingCase& c : cases) {
        Menu menu = waitingFor(c.action);
        ASSERT_TRUE(menu.waitingForKey()) << c.name;
        // Moves are ignored while waiting.
        menu.command(C::Down);
        const MenuResult result = menu.keyPressed(c.key);
        EXPECT_EQ(menu.settings().keys, c.expected) << c.name;
        EXPECT_EQ(result.apply, c.applied) << c.name;
        EXPECT_EQ(menu.waitingForKey(), c.stillWaiting) << c.name;
        // Also shows that the Down sent during the wait moved nothing.
        EXPECT_EQ(menu.selected(), int(c.action)) << c.name;
        EXPECT_EQ(menu.screen(), MenuScreen::Bindings) << c.name;
    }
}

TEST(Menu, SwapSavesBothActionsAndResetBringsDefaultsBack)
{
    Menu menu = waitingFor(ActionJump);
    menu.keyPressed(GLFW_KEY_C);
    menu.command(C::Back); // to options
    const MenuResult left = menu.command(C::Back);
    // One key press changed two actions, and both must be saved, or the file would keep C for
    // crouch as well as jump. The comparison includes the order, crouch first. Nothing may be
    // handed over when the bindings screen is left, since that result is dropped above.
    EXPECT_EQ(left.save, (std::vector<SettingsKey>{{"input", "crouch"}, {"input", "jump"}}));

    Settings custom;
    custom.keys[ActionForward] = GLFW_KEY_UP;
    Menu reset = waitingFor(ActionJump, custom);
    // Ends the wait that waitingFor() leaves behind, because the menu ignores moves until then.
    reset.keyPressed(GLFW_KEY_ESCAPE);
    // The reset item follows the last action, so its index is ActionCount.
    reset.hover(ActionCount); // reset to defaults
    EXPECT_TRUE(reset.command(C::Choose).apply);
    EXPECT_EQ(reset.settings().keys, DefaultKeys);
    // A reset saves every action's key, though only forward differed from its default.
    EXPECT_EQ(reset.resume().save.size(), std::size_t(ActionCount));
}

TEST(Menu, HowToPlayListsTheCurrentKeysAndPauseShowsRecordLines)
{
    Settings settings;
    settings.keys[ActionJump] = GLFW_KEY_J;
    Menu menu{settings};
    menu.setRecordLines({"Best: 2:31"});
    menu.open();
    // Looks for the text anywhere within a line. Spaces count, so the padded key column below has
    // to match exactly.
    const auto shows = [](const MenuView& view, const std::string& text) {
        return std::any_of(view.lines.begin(), view.lines.end(),
                           [&](const MenuLine& line) { return line.text.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(shows(menu.view(), "Best: 2:31"));
    // Item 3 of the pause screen is how to play.
    menu.hover(3);
    menu.command(C::Choose);
    EXPECT_TRUE(shows(menu.view(), "J           Jump"));
    // SPACE is the default for jump, so finding it here would mean the list shows the defaults and
    // not the current keys.
    EXPECT_FALSE(shows(menu.view(), "SPACE"));
    EXPECT_EQ(menuHint(settings.keys), "Survive 3 minutes. P: menu and help");
}

} // namespace
