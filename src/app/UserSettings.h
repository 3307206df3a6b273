// The player's own settings file: where it lives, and writing it out with every key so there
// is something to edit.
#pragma once

#include "app/Settings.h"

#include <string>
#include <vector>

// $XDG_CONFIG_HOME/murkhollow/settings.ini, or ~/.config/murkhollow/settings.ini when that is
// unset or not absolute (as the XDG rules say); "" when there is no home to put it in.
std::string userSettingsPath();

// Writes every key with its value in settings and a one-line comment to the file at path,
// creating its folder. A key the file already sets is left as the player wrote it: missing
// keys are added at its end. Returns the reason it failed, or "".
std::string writeSettingsFile(const Settings& settings, const std::string& path);

// One key of a settings file, as the file names it.
struct SettingsKey {
    std::string section;
    std::string key;
    bool operator==(const SettingsKey&) const = default;
};

// Every key the game reads, in the shipped file's order.
std::vector<SettingsKey> settingsKeys();

// The value of one key as the file writes it ("" for a key the game does not read).
std::string settingsValueText(const Settings& settings, const SettingsKey& key);

// Gives each of keys its value in settings in the file at path, creating the folder and file
// when needed. A key the file sets has the value of its line replaced where it stands (its
// inline comment kept); a key it does not set is added at the end of its section, or in a new
// section at the end. Every other byte the player wrote stays. Returns the reason it failed, or "".
std::string writeChangedSettings(const Settings& settings, const std::string& path,
                                 const std::vector<SettingsKey>& keys);
