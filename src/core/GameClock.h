// The clock every countdown reads. By default it follows real time (scaled by --time-scale);
// with a fixed step it only moves when the frame loop (or a test) advances it, so a run is
// the same at any real speed. Waiting timers sleep on a condition variable: they wake when
// the clock reaches their deadline or when someone interrupts them, never by spinning.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace core {

// One stop request, shared by the timers of one game. A new game gets a new token, so a
// timer of an old game can never be revived by a new game clearing a flag.
class StopToken {
public:
    StopToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    bool stopRequested() const { return flag_->load(); }
    void requestStop() const { flag_->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

enum class WaitResult { Expired, Stopped };

class GameClock {
public:
    // Real time, running timeScale times as fast.
    explicit GameClock(double timeScale = 1.0);

    // Switches to manual stepping: the clock only moves through advanceFrame/advanceMs.
    void useFixedStep(double frameSeconds);
    bool isFixedStep() const { return fixedStep_; }
    double fixedStepSeconds() const { return fixedStepSeconds_; }
    double timeScale() const { return timeScale_; }

    // Game milliseconds since the clock was made, not counting the time it spent paused.
    double nowMs() const;

    // Stops the clock where it is: waits sleep on (neither due nor spinning) until resume,
    // which carries on from the same game time, so nothing catches up on the paused stretch.
    // A paused fixed-step clock ignores advances. Both are harmless when already so.
    void pause();
    void resume();
    bool isPaused() const { return paused_.load(); }
    double nowSeconds() const { return nowMs() / 1000.0; }

    // Real time: the frame loop's mark, once a frame. From the first mark on, the clock runs at
    // most longestFrameSeconds of real time past the last one: a longer gap (the process
    // stopped, a debugger, a machine swapping) counts as that long and the rest as a pause,
    // for every reader alike, so no timer acts on time the game never saw. A fixed-step clock
    // is moved by its frames alone and ignores it.
    void markFrame(double longestFrameSeconds);

    // Called once per frame by the frame loop; in fixed-step mode moves the clock by one step.
    void advanceFrame();
    // Moves a fixed-step clock by a frame of its own length and settles, as advanceFrame does:
    // the frames of a recorded or replayed game differ in length.
    void advanceFrameBy(double frameSeconds);
    // Moves a fixed-step clock by ms game milliseconds (tests and the frame loop).
    void advanceMs(double ms);

    // Blocks until ms game milliseconds have passed since startMs, or the token is stopped,
    // or interrupt() wakes it and the token is stopped. onTick is called with the elapsed
    // milliseconds when the wait begins and at every whole second since startMs until it
    // ends (the survival timer publishes its elapsed seconds that way).
    template <class OnTick>
    WaitResult waitUntil(double startMs, double ms, const StopToken& token, OnTick onTick);
    // The same without ticks: it wakes only at the deadline or a stop.
    WaitResult waitUntil(double startMs, double ms, const StopToken& token);
    WaitResult waitFor(double ms, const StopToken& token);

    // Wakes every waiter so it re-checks its stop token.
    void interrupt();

    // The handshake that makes fixed-step runs exact. Timer threads are announced by the
    // thread that starts them (timerStarting, before the thread exists) and sign off as their
    // last act (timerEnded). settle() then waits until every announced timer is asleep in a
    // wait that is neither due nor stopped, so whatever was due by now has acted. With a
    // real-time clock it returns at once: there is nothing to be exact about.
    void timerStarting();
    void timerEnded();
    void settle();

private:
    using Steady = std::chrono::steady_clock;
    struct Sleeper {
        double wakeAtMs;
        const StopToken* token;
    };
    template <class OnTick>
    WaitResult waitLoop(double startMs, double ms, const StopToken& token, bool ticking, OnTick onTick);
    void waitStep(double wakeAtMs, const StopToken& token);
    bool settledLocked() const;
    double realGameMsLocked() const;
    // Real time the clock has run, paused stretches left out, before the cap of markFrame.
    Steady::duration runningLocked() const;
    bool cappedLocked() const;

    double timeScale_;
    bool fixedStep_ = false;
    double fixedStepSeconds_ = 0.0;
    Steady::time_point start_;
    std::atomic<double> manualMs_{0.0};
    // Real time: what the paused stretches add up to, and the game time at the pause in
    // progress. Guarded by pauseMutex_ (taken inside mutex_ when both are held), so a reader
    // never sees the clock step back across a pause.
    mutable std::mutex pauseMutex_;
    std::atomic<bool> paused_{false};
    Steady::duration pausedFor_{};
    Steady::time_point pausedSince_;
    double frozenMs_ = 0.0;
    // Real time: where the running time stood at the frame loop's last mark, and how far past
    // it the clock may go (also guarded by pauseMutex_).
    bool marked_ = false;
    Steady::duration lastMark_{};
    Steady::duration longestFrame_{};
    // Pause, resume and the end of a stretch at the cap all count: a real-time sleeper re-reads the clock.
    unsigned long pauses_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable settled_;
    int awakeTimers_ = 0;            // announced timers not asleep in a wait
    std::vector<const Sleeper*> sleepers_; // waits in progress, fixed step only
};

// Whole seconds since startMs up to nowMs, and when the next one begins; counted so that a
// wake-up at the next second always finds that second begun, whatever the rounding.
inline double nextWholeSecondMs(double startMs, double nowMs, double& wholeSecondsMs)
{
    double n = std::floor((nowMs - startMs) / 1000.0);
    while (startMs + (n + 1.0) * 1000.0 <= nowMs)
        n += 1.0;
    while (n > 0.0 && startMs + n * 1000.0 > nowMs)
        n -= 1.0;
    wholeSecondsMs = std::max(0.0, n) * 1000.0;
    return startMs + (std::max(0.0, n) + 1.0) * 1000.0;
}

template <class OnTick>
WaitResult GameClock::waitLoop(double startMs, double ms, const StopToken& token, bool ticking, OnTick onTick)
{
    const double deadline = startMs + ms;
    for (;;) {
        if (token.stopRequested())
            return WaitResult::Stopped;
        const double now = nowMs();
        if (now >= deadline)
            return token.stopRequested() ? WaitResult::Stopped : WaitResult::Expired;
        double wakeAt = deadline;
        if (ticking) {
            double wholeMs = 0.0;
            wakeAt = std::min(deadline, nextWholeSecondMs(startMs, now, wholeMs));
            onTick(std::max(now - startMs, wholeMs));
        }
        waitStep(wakeAt, token);
    }
}

template <class OnTick>
WaitResult GameClock::waitUntil(double startMs, double ms, const StopToken& token, OnTick onTick)
{
    return waitLoop(startMs, ms, token, true, onTick);
}

} // namespace core
