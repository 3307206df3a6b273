#include "core/GameClock.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// Real milliseconds as a steady-clock duration, saturating: at a tiny time scale a second of
// game time is centuries of real time, past what the clock's 64-bit count can hold.
std::chrono::steady_clock::duration saturatingRealDuration(double realMs)
{
    using Duration = std::chrono::steady_clock::duration;
    const double ticks = std::chrono::duration<double, std::milli>(std::max(0.0, realMs)) / Duration(1);
    // Half the range: wait_for adds the duration to now(), which must not overflow either.
    const double limit = static_cast<double>(Duration::max().count() / 2);
    return Duration(static_cast<Duration::rep>(std::min(ticks, limit)));
}

} // namespace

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
    changed_.wait_for(lock, saturatingRealDuration(sleepGameMs / timeScale_), [&] { return token.stopRequested(); });
    return true;
}

WaitResult GameClock::waitFor(double ms, const StopToken& token)
{
    return waitUntil(nowMs(), ms, token, [](double) {});
}

} // namespace core
