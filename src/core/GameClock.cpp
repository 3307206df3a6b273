#include "core/GameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    std::lock_guard lock(pauseMutex_);
    return realGameMsLocked();
}

GameClock::Steady::duration GameClock::runningLocked() const
{
    return (paused_.load() ? pausedSince_ : Steady::now()) - start_ - pausedFor_;
}

bool GameClock::cappedLocked() const { return marked_ && runningLocked() >= lastMark_ + longestFrame_; }

double GameClock::realGameMsLocked() const
{
    if (paused_.load())
        return frozenMs_;
    Steady::duration running = runningLocked();
    if (marked_)
        running = std::min(running, lastMark_ + longestFrame_);
    return std::chrono::duration<double, std::milli>(running).count() * timeScale_;
}

void GameClock::markFrame(double longestFrameSeconds)
{
    if (fixedStep_)
        return;
    bool cappedStretchEnded = false;
    {
        std::lock_guard lock(mutex_);
        std::lock_guard pauseLock(pauseMutex_);
        Steady::duration running = runningLocked();
        if (cappedLocked()) {
            // What went beyond the cap becomes paused time: the clock reads on from the cap.
            const Steady::duration beyond = running - (lastMark_ + longestFrame_);
            pausedFor_ += beyond;
            running -= beyond;
            ++pauses_;
            cappedStretchEnded = true;
        }
        marked_ = true;
        lastMark_ = running;
        longestFrame_ = std::chrono::duration_cast<Steady::duration>(
            std::chrono::duration<double>(std::max(0.0, longestFrameSeconds)));
    }
    if (cappedStretchEnded)
        changed_.notify_all();
}

void GameClock::pause()
{
    {
        std::lock_guard lock(mutex_);
        std::lock_guard pauseLock(pauseMutex_);
        if (paused_.load())
            return;
        frozenMs_ = realGameMsLocked();
        pausedSince_ = Steady::now();
        paused_.store(true);
        ++pauses_;
    }
    changed_.notify_all();
}

void GameClock::resume()
{
    {
        std::lock_guard lock(mutex_);
        std::lock_guard pauseLock(pauseMutex_);
        if (!paused_.load())
            return;
        pausedFor_ += Steady::now() - pausedSince_;
        paused_.store(false);
        ++pauses_;
    }
    changed_.notify_all();
}

void GameClock::advanceFrame()
{
    if (!fixedStep_)
        return;
    advanceMs(fixedStepSeconds_ * 1000.0 * timeScale_);
    settle();
}

void GameClock::advanceFrameBy(double frameSeconds)
{
    if (!fixedStep_)
        return;
    advanceMs(frameSeconds * 1000.0 * timeScale_);
    settle();
}

void GameClock::advanceMs(double ms)
{
    {
        std::lock_guard lock(mutex_);
        if (paused_.load())
            return;
        manualMs_.store(manualMs_.load() + ms);
    }
    changed_.notify_all();
}

void GameClock::interrupt()
{
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

// Sleeps until wakeAtMs, a stop, or (real time) an interrupt. Returns after at most one
// wake-up; the caller re-checks its conditions.
void GameClock::waitStep(double wakeAtMs, const StopToken& token)
{
    std::unique_lock lock(mutex_);
    if (token.stopRequested())
        return;
    if (fixedStep_) {
        if (manualMs_.load() >= wakeAtMs)
            return;
        const Sleeper me{wakeAtMs, &token};
        sleepers_.push_back(&me);
        --awakeTimers_;
        settled_.notify_all();
        // The timeout only guards against a lost wake-up; a fixed clock moves by advanceMs.
        while (!(manualMs_.load() >= wakeAtMs || token.stopRequested()))
            changed_.wait_for(lock, std::chrono::milliseconds(100));
        sleepers_.erase(std::find(sleepers_.begin(), sleepers_.end(), &me));
        ++awakeTimers_;
        return;
    }
    // Paused, the deadline is no nearer in any amount of real time: sleep until resumed.
    const unsigned long pauses = pauses_;
    const auto woken = [&] { return token.stopRequested() || pauses_ != pauses; };
    // Held at the cap of markFrame, likewise until the frame loop marks the next frame.
    const bool standing = [&] {
        std::lock_guard pauseLock(pauseMutex_);
        return paused_.load() || cappedLocked();
    }();
    if (standing) {
        changed_.wait(lock, woken);
        return;
    }
    const double remainingMs = std::max(0.0, wakeAtMs - nowMs());
    changed_.wait_for(lock, saturatingRealDuration(remainingMs / timeScale_), woken);
}

WaitResult GameClock::waitUntil(double startMs, double ms, const StopToken& token)
{
    return waitLoop(startMs, ms, token, false, [](double) {});
}

WaitResult GameClock::waitFor(double ms, const StopToken& token)
{
    return waitUntil(nowMs(), ms, token);
}

void GameClock::timerStarting()
{
    std::lock_guard lock(mutex_);
    ++awakeTimers_;
}

void GameClock::timerEnded()
{
    {
        std::lock_guard lock(mutex_);
        --awakeTimers_;
    }
    settled_.notify_all();
}

bool GameClock::settledLocked() const
{
    if (awakeTimers_ > 0)
        return false;
    const double now = manualMs_.load();
    return std::none_of(sleepers_.begin(), sleepers_.end(),
                        [now](const Sleeper* s) { return s->wakeAtMs <= now || s->token->stopRequested(); });
}

void GameClock::settle()
{
    if (!fixedStep_)
        return;
    std::unique_lock lock(mutex_);
    // Timers act in microseconds; a machine too loaded to let them do so in this long loses
    // exactness, not the game.
    if (!settled_.wait_for(lock, std::chrono::seconds(10), [this] { return settledLocked(); }))
        std::fprintf(stderr, "murkhollow: timers did not answer within 10 s; this run may not replay exactly\n");
}

} // namespace core
