#include "core/GameClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(GameClock, FixedStepMovesOnlyWhenAdvanced)
{
    core::GameClock clock;
    clock.useFixedStep(0.5);
    EXPECT_DOUBLE_EQ(clock.nowMs(), 0.0);
    clock.advanceFrame();
    clock.advanceFrame();
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1000.0);
}

TEST(GameClock, TimeScaleSpeedsUpFixedSteps)
{
    core::GameClock clock(4.0);
    clock.useFixedStep(0.25);
    clock.advanceFrame();
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1000.0);
}

// onTick runs each time a waiter has looked at the clock and found its deadline not reached:
// a tick at 900 ms is the waiter's own word that 900 ms did not end a 1000 ms wait.
TEST(GameClock, WaitExpiresExactlyAtTheDeadline)
{
    core::GameClock clock;
    clock.useFixedStep(0.1);
    clock.advanceMs(900.0);
    core::StopToken early;
    double tickedAt = -1.0;
    const auto lookOnce = [&](double elapsedMs) {
        tickedAt = elapsedMs;
        early.requestStop(); // one look is enough; the wait then ends instead of sleeping
    };
    EXPECT_EQ(clock.waitUntil(0.0, 1000.0, early, lookOnce), core::WaitResult::Stopped);
    EXPECT_DOUBLE_EQ(tickedAt, 900.0);

    clock.advanceMs(100.0);
    core::StopToken token;
    int ticks = 0;
    EXPECT_EQ(clock.waitUntil(0.0, 1000.0, token, [&](double) { ++ticks; }), core::WaitResult::Expired);
    EXPECT_EQ(ticks, 0) << "at the deadline the wait ends without another look";
}

// A waiter asleep on another thread wakes when the clock is advanced to its deadline, and not
// before. The waiter is announced as the game's timers are, so each frame returns only once it
// sleeps again: nothing here depends on how fast the thread gets going.
TEST(GameClock, SleepingWaiterWakesWhenAdvancedToItsDeadline)
{
    core::GameClock clock;
    clock.useFixedStep(0.1);
    core::StopToken token;
    std::atomic<bool> done{false};
    core::WaitResult result = core::WaitResult::Stopped;
    clock.timerStarting();
    std::thread waiter([&] {
        result = clock.waitUntil(0.0, 1000.0, token);
        done = true;
        clock.timerEnded();
    });
    for (int frame = 1; frame <= 9; ++frame) {
        clock.advanceFrame();
        EXPECT_FALSE(done.load()) << "woke at frame " << frame << ", before its deadline";
    }
    clock.advanceFrame();
    EXPECT_TRUE(done.load()) << "the frame at the deadline returned before the waiter woke";
    waiter.join();
    EXPECT_EQ(result, core::WaitResult::Expired);
}

TEST(GameClock, StopRequestEndsAWaitPromptly)
{
    core::GameClock clock; // real time: a 10-minute wait that must not be sat out
    core::StopToken token;
    core::WaitResult result = core::WaitResult::Expired;
    std::thread waiter([&] { result = clock.waitFor(600000.0, token); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    token.requestStop();
    clock.interrupt();
    waiter.join();
    EXPECT_EQ(result, core::WaitResult::Stopped);
}

// At the slowest time scales a second of game time is more real time than a steady-clock
// count holds; the wait must saturate and sleep, not wrap round to a negative wait and spin.
TEST(GameClock, WaitAtATinyTimeScaleSleepsInsteadOfSpinning)
{
    for (const double scale : {1e-10, 1e-300}) {
        core::GameClock clock(scale);
        core::StopToken token;
        std::atomic<long> wakeUps{0};
        std::thread waiter([&] { clock.waitUntil(0.0, 5000.0, token, [&](double) { ++wakeUps; }); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        token.requestStop();
        clock.interrupt();
        waiter.join();
        EXPECT_LE(wakeUps.load(), 2) << "time scale " << scale; // spinning wakes thousands of times
    }
}

TEST(GameClock, TokenStoppedBeforeTheWaitNeverExpires)
{
    core::GameClock clock;
    clock.useFixedStep(1.0);
    core::StopToken token;
    token.requestStop();
    clock.advanceMs(5000.0);
    EXPECT_EQ(clock.waitFor(0.0, token), core::WaitResult::Stopped);
}

TEST(GameClock, TicksReportElapsedTimeWhileWaiting)
{
    core::GameClock clock;
    clock.useFixedStep(1.0);
    core::StopToken token;
    std::atomic<int> lastSecond{-1};
    std::thread waiter([&] {
        clock.waitUntil(0.0, 3000.0, token, [&](double elapsedMs) { lastSecond = static_cast<int>(elapsedMs / 1000.0); });
    });
    // Each advance is made only once the waiter has seen the previous second.
    auto awaitTick = [&](int second) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (lastSecond.load() != second && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(lastSecond.load(), second);
    };
    awaitTick(0);
    clock.advanceMs(1000.0);
    awaitTick(1);
    clock.advanceMs(1000.0);
    awaitTick(2);
    clock.advanceMs(1000.0);
    waiter.join();
    EXPECT_EQ(lastSecond.load(), 2); // the last tick before expiry saw two whole seconds
}

} // namespace
