/*
 * Times a frame by differences between clock readings: startFrame sets the baselines, each mark
 * charges the time since the last reading to one phase and moves the baselines on, and finishFrame
 * adds the total. startFrame must come first, or the differences reach back to an older baseline.
 */
#include "app/BenchmarkPhaseTimer.h"

#include <chrono>
#include <ctime>

double wallNowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

double threadCpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void FramePhaseTimer::startFrame()
{
    current_ = FrameTiming{};
    frameStartWallMs_ = lastWallMs_ = wallNowMs();
    lastCpuMs_ = threadCpuNowMs();
}

void FramePhaseTimer::mark(FramePhase phase)
{
    const double wall = wallNowMs();
    const double cpu = threadCpuNowMs();
    const auto i = static_cast<std::size_t>(phase);
    // Adding instead of assigning lets a phase marked twice in a frame sum both stretches.
    current_.wallPhaseMs[i] += wall - lastWallMs_;
    current_.cpuMs[i] += cpu - lastCpuMs_;
    lastWallMs_ = wall;
    lastCpuMs_ = cpu;
}

FrameTiming FramePhaseTimer::finishFrame()
{
    current_.wallMs = wallNowMs() - frameStartWallMs_;
    return current_;
}
