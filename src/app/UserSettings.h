// The player's own settings file: where it lives, and writing it out with every key so there
// is something to edit.
#pragma once

#include "app/Settings.h"

#include <string>

// $XDG_CONFIG_HOME/murkhollow/settings.ini, or ~/.config/murkhollow/settings.ini when that is
// unset or not absolute (as the XDG rules say); "" when there is no home to put it in.
std::string userSettingsPath();

// Writes every key with its value in settings and a one-line comment to the file at path,
// creating its folder. A key the file already sets is left as the player wrote it: missing
// keys are added at its end. Returns the reason it failed, or "".
std::string writeSettingsFile(const Settings& settings, const std::string& path);
