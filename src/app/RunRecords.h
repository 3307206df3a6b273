// Which records a run keeps. Playing keeps the player's records; a benchmark or a replay plays
// no game of the player's and keeps none.
#pragma once

#include "app/RecordKeeper.h"
#include "app/RunOptions.h"

#include <optional>

struct RunRecords {
    std::optional<RecordKeeper> keeper; // none: this run keeps no records
};

// The records file --records names, or the usual one, read before the game starts. A --records
// file the run cannot keep (a folder, a FIFO, a socket, a device, or one of the run's own inputs
// or outputs) ends the run: one ERROR line and nullopt (exit status 1), as a bad output does.
// The usual file in such a state, or one that cannot be read, gives one line and the game plays
// on without saving records; a damaged one is set aside (app/RecordsFile).
std::optional<RunRecords> openRunRecords(const RunOptions& options);
