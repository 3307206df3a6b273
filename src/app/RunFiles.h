// The files of one run: the input it plays (an input script, a recording to replay, the
// benchmark's walk) and the outputs it writes (the trace, a recording, each held for the run so
// that no other game writes it). Opened before anything else starts, so an input that cannot
// be used or an output that cannot be written stops the run at once; closed after the window,
// so a failed write is the last thing said.
#pragma once

#include "app/InputRecording.h"
#include "app/RunOptions.h"
#include "app/ScriptedInput.h"
#include "app/Settings.h"
#include "app/Trace.h"

#include <memory>
#include <optional>

struct RunFiles {
    std::optional<ScriptedInput> script; // --input, --replay's events or the benchmark's walk
    std::unique_ptr<TraceWriter> trace;
    std::optional<Recording> replay; // its events moved to script; its frame times stay
    std::unique_ptr<InputRecorder> recorder;
};

// Opens the files the options name, in the order input script, trace, replay, recording, once
// the outputs are known to be none of the inputs, no FIFO and no socket (app/OutputPaths); the
// first that fails is reported in one ERROR line and the rest are left alone (nullopt). A
// replay sets --frames to its length when none is given; a benchmark walk without --input
// gets the benchmark's path as its script.
std::optional<RunFiles> openRunFiles(RunOptions& options);

// Once the player's settings are read: a replay puts its recorded values in place of this run's
// own and says in one line which differed; one line says that a recording from before these
// values were kept plays with this run's own, or where a recording without its end line was
// cut. A recording then starts with the values the run plays by.
void settleRecordedValues(RunFiles& files, RunOptions& options, Settings& settings);

// Closes the outputs; each that could not be written whole is reported in one ERROR line (the
// trace's only while the run has not failed yet). Returns exitCode, or 1 once an output failed.
int closeRunFiles(RunFiles& files, const RunOptions& options, int exitCode);
