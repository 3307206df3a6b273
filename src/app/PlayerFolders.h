// Where the player's own files live, by the XDG rules: settings and pad mappings under the
// config home, records under the data home.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/murkhollow/NAME, or ~/.config/murkhollow/NAME when that is unset or not
// absolute; "" when there is no home to put it in.
std::string playerConfigFile(const char* name);
// $XDG_DATA_HOME/murkhollow/NAME, or ~/.local/share/murkhollow/NAME, as above.
std::string playerDataFile(const char* name);
