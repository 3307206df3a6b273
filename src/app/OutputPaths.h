// The outputs a run names, checked before anything is opened for writing. None may be a FIFO,
// a socket or a folder (a write would wait for a reader that may never come), the same file as
// an input of the run (it would be emptied before it is read), or the same file as another
// output (their lines would land in one file).
#pragma once

#include "app/RunOptions.h"

#include <string>

// Why the run's outputs cannot be written as named, as an ERROR line's text (the output's usual
// failure line and the reason), or "" when they can.
std::string refusedOutput(const RunOptions& options);

// The same for --write-settings' target: it may be the player's own settings, which it reads
// and extends, but no other input of the run.
std::string refusedSettingsTarget(const RunOptions& options, const std::string& target);

// The same for the records file: it may be none of the run's inputs or outputs, and nothing but
// a regular file (a device would be replaced, not written to). "" when it can be kept there.
std::string refusedRecords(const RunOptions& options, const std::string& path);
