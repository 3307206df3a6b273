/*
 * Runs small threads under TimerThreads, each tagged with a game number, and checks which of them
 * reaping, joining one game and joining all remove. Atomic flags hold threads back, and `ended`
 * counts those that got through.
 */
#include "game/TimerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(TimerThreadsTest, JoinsOneGameAtATimeAndReapsOnlyFinishedThreads)
{
    std::atomic<bool> releaseGame1{false};
    std::atomic<bool> releaseOther{false};
    std::atomic<int> ended{0};
    const auto waitFor = [&](std::atomic<bool>& flag) {
        return [&] {
            while (!flag)
                std::this_thread::yield();
            ++ended;
        };
    };
    TimerThreads timers;
    timers.start(1, waitFor(releaseGame1));
    timers.start(1, waitFor(releaseGame1));
    timers.start(2, waitFor(releaseOther));
    timers.start(TimerThreads::NoGame, [&] { ++ended; });
    // Only the thread that has returned goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reaping is repeated because the free thread may not have returned yet; the deadline bounds
    // the wait.
    while (timers.count() != 3u && std::chrono::steady_clock::now() < deadline) {
        timers.reapFinished();
        std::this_thread::yield();
    }
    EXPECT_EQ(timers.count(), 3u);
    EXPECT_EQ(ended, 1);

    // The flag must be set before the join, which would otherwise wait on spinning threads.
    releaseGame1 = true;
    timers.joinGame(1);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(timers.count(), 1u);

    releaseOther = true;
    timers.joinAll();
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(timers.count(), 0u);
}

} // namespace
