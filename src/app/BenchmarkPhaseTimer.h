// Splits one frame into its phases: the wall clock for how long the player waits, this
// thread's CPU clock for how much of that the main thread itself worked (under llvmpipe the
// rest is Mesa's rasterizer threads).
#pragma once

#include "app/BenchmarkReport.h"

class FramePhaseTimer {
public:
    void startFrame();
    // Charges everything since the previous mark (or the frame's start) to phase.
    void mark(FramePhase phase);
    // The frame so far, from startFrame to now.
    FrameTiming finishFrame();

private:
    FrameTiming current_;
    double frameStartWallMs_ = 0.0;
    double lastWallMs_ = 0.0;
    double lastCpuMs_ = 0.0;
};

double wallNowMs();
double threadCpuNowMs();
