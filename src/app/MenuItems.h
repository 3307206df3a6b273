// The options screen's entries, one line each in a table bound to the settings keys they
// change; and the keys the menu leaves to the settings file on purpose.
#pragma once

#include "app/Settings.h"
#include "app/UserSettings.h"

#include <functional>
#include <string>
#include <vector>

struct OptionItem {
    const char* label;
    SettingsKey key;
    // The value as the menu shows it.
    std::function<std::string(const Settings&)> show;
    // One step down (-1) or up (+1); sliders stop at their ends, choices go round.
    std::function<void(Settings&, int direction)> step;
    bool choice = false;    // Enter steps it up too (a slider's Enter does nothing)
    bool nextStart = false; // taken when the game next starts, not at once
};

const std::vector<OptionItem>& optionItems();

// Keys of the settings file that have no entry in the menu: the window's size and title and
// the developer's camera stay in the file. The key bindings have a screen of their own.
const std::vector<SettingsKey>& keysNotInMenu();

// The key bindings screen's names of the actions, in Action order.
const char* actionLabel(Action action);
