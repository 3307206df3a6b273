// What happens before the window opens: the command line's one-shot paths and the player's
// settings; and how start-up fails once GLFW is up.
#pragma once

#include "app/RunOptions.h"
#include "app/Settings.h"

#include <optional>
#include <string>
#include <vector>

// Parses the command line into options and does what ends the process without a game: a bad
// option, --help, --version, a data folder that cannot be entered, --write-settings. Returns
// the exit code when the process ends here.
std::optional<int> runCommandLine(const std::vector<std::string>& args, RunOptions& options);

// The shipped settings, then the player's own on top: the file --settings names (which must be
// there) or the usual one (which need not).
Settings loadPlayerSettings(const RunOptions& options);

// A start-up failure: GLFW is terminated first, then the reason, then a key press is awaited
// only when someone is at the terminal to press one. Returns the exit code, 1.
int failStartup(const std::string& reason);
