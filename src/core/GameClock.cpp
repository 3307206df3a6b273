#include "core/GameClock.h"

#include <algorithm>
#include <cmath>

namespace core {

GameClock::GameClock(double timeScale) : timeScale_(timeScale > 0.0 ? timeScale : 1.0), start_(Steady::now()) {}

void GameClock::useFixedStep(double frameSeconds)
{
    fixedStep_ = true;
    fixedStepSeconds_ = frameSeconds;
}

double GameClock::nowMs() const
{
    if (fixedStep_)
        return manualMs_.load();
    const std::chrono::duration<double, std::milli> real = Steady::now() - start_;
    return real.count() * timeScale_;
}

void GameClock::advanceFrame()
{
    if (fixedStep_)
        advanceMs(fixedStepSeconds_ * 1000.0 * timeScale_);
}

void GameClock::advanceMs(double ms)
{
    {
        std::lock_guard lock(mutex_);
        manualMs_.store(manualMs_.load() + ms);
    }
    changed_.notify_all();
}

void GameClock::interrupt()
{
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

// Sleeps until something may have changed: the deadline in real time, a manual advance, or
// an interrupt. Returns after at most one wake-up; the caller re-checks its conditions.
bool GameClock::waitStep(double deadlineMs, const StopToken& token)
{
    std::unique_lock lock(mutex_);
    if (token.stopRequested())
        return true;
    if (fixedStep_) {
        const double seen = manualMs_.load();
        if (seen >= deadlineMs)
            return true;
        // The timeout only guards against a lost wake-up; a fixed clock moves by advanceMs.
        changed_.wait_for(lock, std::chrono::milliseconds(50),
            [&] { return manualMs_.load() != seen || token.stopRequested(); });
        return true;
    }
    const double remainingMs = std::max(0.0, deadlineMs - nowMs());
    // Wake at least once a second of game time so ticking waiters can publish progress.
    const double sleepGameMs = std::min(remainingMs, 1000.0 - std::fmod(nowMs(), 1000.0) + 1.0);
    const auto sleepReal = std::chrono::duration<double, std::milli>(std::max(0.0, sleepGameMs) / timeScale_);
    changed_.wait_for(lock, std::chrono::duration_cast<Steady::duration>(sleepReal),
        [&] { return token.stopRequested(); });
    return true;
}

WaitResult GameClock::waitFor(double ms, const StopToken& token)
{
    return waitUntil(nowMs(), ms, token, [](double) {});
}

} // namespace core
