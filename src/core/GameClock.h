// The clock every countdown reads. By default it follows real time (scaled by --time-scale);
// with a fixed step it only moves when the frame loop (or a test) advances it, so a run is
// the same at any real speed. Waiting timers sleep on a condition variable: they wake when
// the clock reaches their deadline or when someone interrupts them, never by spinning.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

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

    // Game milliseconds since the clock was made.
    double nowMs() const;
    double nowSeconds() const { return nowMs() / 1000.0; }

    // Called once per frame by the frame loop; in fixed-step mode moves the clock by one step.
    void advanceFrame();
    // Moves a fixed-step clock by ms game milliseconds (tests and the frame loop).
    void advanceMs(double ms);

    // Blocks until ms game milliseconds have passed since startMs, or the token is stopped,
    // or interrupt() wakes it and the token is stopped. onTick, if given, is called with the
    // elapsed milliseconds each time the waiter wakes without expiring (the survival timer
    // publishes its elapsed seconds that way).
    template <class OnTick>
    WaitResult waitUntil(double startMs, double ms, const StopToken& token, OnTick onTick);
    WaitResult waitFor(double ms, const StopToken& token);

    // Wakes every waiter so it re-checks its stop token.
    void interrupt();

private:
    using Steady = std::chrono::steady_clock;
    bool waitStep(double deadlineMs, const StopToken& token);

    double timeScale_;
    bool fixedStep_ = false;
    double fixedStepSeconds_ = 0.0;
    Steady::time_point start_;
    std::atomic<double> manualMs_{0.0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};

template <class OnTick>
WaitResult GameClock::waitUntil(double startMs, double ms, const StopToken& token, OnTick onTick)
{
    const double deadline = startMs + ms;
    for (;;) {
        if (token.stopRequested())
            return WaitResult::Stopped;
        if (nowMs() >= deadline)
            return token.stopRequested() ? WaitResult::Stopped : WaitResult::Expired;
        onTick(nowMs() - startMs);
        waitStep(deadline, token);
    }
}

} // namespace core
