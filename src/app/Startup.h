// What happens before the window opens: the command line's one-shot paths, the player's
// settings, and the files a run reads and writes, each refused with one ERROR line.
#pragma once

#include "app/InputRecording.h"
#include "app/RunOptions.h"
#include "app/ScriptedInput.h"
#include "app/Settings.h"
#include "app/Trace.h"

#include <memory>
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

// The files of one run, opened before anything else starts, so an input that cannot be used or
// an output that cannot be written stops the run at once.
struct RunFiles {
    std::optional<ScriptedInput> script; // --input, --replay's events or the benchmark's walk
    std::unique_ptr<TraceWriter> trace;
    std::optional<Recording> replay; // its events moved to script; its frame times stay
    std::unique_ptr<InputRecorder> recorder;
};

// Opens the files the options name, in the order input script, trace, replay, recording; the
// first that fails is reported in one ERROR line and the rest are left alone (nullopt). A
// replay sets --frames to its length when none is given; a benchmark walk without --input
// gets the benchmark's path as its script.
std::optional<RunFiles> openRunFiles(RunOptions& options);
