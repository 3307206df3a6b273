// The walk a --benchmark run takes: input events for ScriptedInput, so the run goes through
// the same callbacks, key state, controller moves and contacts as a player would. It loops
// every PathLoopFrames frames and stays near the start, well inside the ground.
#pragma once

#include "app/ScriptedInput.h"

#include <vector>

inline constexpr long PathLoopFrames = 600;

// Events for frames [0, frames): W held throughout while the mouse turns one full circle per
// loop, a sprint and two jumps in each loop.
std::vector<ScriptedEvent> benchmarkPath(long frames);
