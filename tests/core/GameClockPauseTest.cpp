// A paused clock holds still: a deadline is reached only by time that passed unpaused, in
// fixed steps and in real time alike, and nothing catches up on the paused stretch at resume.
#include "core/GameClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Frames of 100 ms with the clock paused over some of them; a 1000 ms timer must wake at the
// frame where the unpaused ones add up to its deadline.
struct PausedFrames {
    std::string name;
    int pauseAtFrame;  // 0: never paused
    int pausedFrames;
    int wakeFrame;
};

void PrintTo(const PausedFrames& c, std::ostream* os) { *os << c.name; }

class FixedStepPause : public testing::TestWithParam<PausedFrames> {};

TEST_P(FixedStepPause, DeadlineIsReachedOnlyByUnpausedFrames)
{
    const PausedFrames& c = GetParam();
    core::GameClock clock;
    clock.useFixedStep(0.1);
    core::StopToken token;
    std::atomic<bool> woke{false};
    clock.timerStarting();
    std::thread timer([&] {
        if (clock.waitUntil(0.0, 1000.0, token) == core::WaitResult::Expired)
            woke = true;
        clock.timerEnded();
    });
    int unpaused = 0;
    for (int frame = 1; frame <= 30 && !woke.load(); ++frame) {
        const bool paused = c.pausedFrames > 0 && frame >= c.pauseAtFrame && frame < c.pauseAtFrame + c.pausedFrames;
        if (paused)
            clock.pause();
        else
            clock.resume();
        const double before = clock.nowMs();
        clock.advanceFrame();
        if (paused)
            EXPECT_EQ(clock.nowMs(), before) << "frame " << frame << " moved a paused clock";
        else
            ++unpaused;
        EXPECT_EQ(woke.load(), frame >= c.wakeFrame) << "frame " << frame;
    }
    token.requestStop();
    clock.interrupt();
    timer.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(unpaused, 10);
    EXPECT_DOUBLE_EQ(clock.nowMs(), 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepPause,
                         testing::Values(PausedFrames{"never_paused", 0, 0, 10},
                                         PausedFrames{"paused_mid_wait", 4, 12, 22},
                                         PausedFrames{"paused_from_the_first_frame", 1, 5, 15},
                                         // Paused on the very frame that would have been due.
                                         PausedFrames{"paused_at_the_deadline", 10, 7, 17}),
                         [](const auto& info) { return info.param.name; });

// Real time: a waiter whose deadline passes in real time while the clock is paused sleeps on
// (it neither expires nor spins), the clock reads the same throughout, and after resume it
// carries on from where it stopped rather than jumping by the paused stretch.
TEST(GameClockPause, RealTimeStandsStillWhilePausedAndResumesWhereItStopped)
{
    core::GameClock clock;
    core::StopToken token;
    std::atomic<int> looks{0};
    std::atomic<bool> expired{false};
    clock.pause();
    const double frozen = clock.nowMs();
    std::thread waiter([&] {
        const auto look = [&](double) { ++looks; };
        if (clock.waitUntil(frozen, 100.0, token, look) == core::WaitResult::Expired)
            expired = true;
    });
    std::this_thread::sleep_for(400ms); // four times the wait's length
    EXPECT_FALSE(expired.load()) << "a paused clock let a deadline pass";
    EXPECT_EQ(clock.nowMs(), frozen);
    EXPECT_LE(looks.load(), 2) << "the waiter spins while paused";
    clock.pause(); // a second pause changes nothing
    EXPECT_EQ(clock.nowMs(), frozen);

    clock.resume();
    const double resumed = clock.nowMs();
    EXPECT_GE(resumed, frozen);
    EXPECT_LT(resumed, frozen + 200.0) << "the clock caught up on the paused stretch";
    waiter.join(); // would hang if resume did not wake it
    EXPECT_TRUE(expired.load());
    EXPECT_GE(clock.nowMs(), frozen + 100.0);
}

// A stall: the frame loop marks no frame for far longer than a frame may last. The clock goes no
// further than that longest frame past the last mark, for every reader (a waiter whose deadline
// lies beyond sleeps on, without spinning), and the next mark turns the rest into a pause: the
// clock reads on from there, the stall's excess never caught up. Stalled during a pause, or
// paused during a stall, it holds still alike.
TEST(GameClockPause, AStallCountsAsTheLongestFrameAndTheRestAsAPause)
{
    constexpr double Longest = 0.05;
    constexpr double Scale = 4.0; // the cap is on real time: 50 ms of it are 200 game ms
    for (const bool pausedInTheStall : {false, true}) {
        SCOPED_TRACE(pausedInTheStall ? "paused in the stall" : "running through the stall");
        core::GameClock clock(Scale);
        core::StopToken token;
        // The cap is the mark's moment plus the longest frame; the mark happens between these two
        // readings, which bracket it however slowly this runs.
        const double beforeMark = clock.nowMs();
        clock.markFrame(Longest);
        const double marked = clock.nowMs();
        const double cap = marked + Longest * 1000.0 * Scale;
        const double capAtLeast = beforeMark + Longest * 1000.0 * Scale;
        std::atomic<int> looks{0};
        std::atomic<bool> expired{false};
        std::thread waiter([&] {
            const auto look = [&](double) { ++looks; };
            if (clock.waitUntil(marked, 300.0 * Scale, token, look) == core::WaitResult::Expired)
                expired = true;
        });
        std::this_thread::sleep_for(150ms);
        if (pausedInTheStall)
            clock.pause();
        std::this_thread::sleep_for(350ms); // the waiter's deadline passes in real time
        EXPECT_LE(clock.nowMs(), cap) << "the clock ran on through the stall";
        EXPECT_FALSE(expired.load()) << "a deadline past the longest frame passed in a stall";
        EXPECT_LE(looks.load(), 3) << "the waiter spins in the stall";
        if (pausedInTheStall)
            clock.resume();
        EXPECT_LE(clock.nowMs(), cap) << "resume let the stall through";

        clock.markFrame(Longest);
        const double after = clock.nowMs();
        EXPECT_LE(after, cap + 20.0 * Scale) << "the stall's excess caught up at the next mark";
        EXPECT_GE(after, capAtLeast);
        // Frames go on: the waiter wakes by the time the frames since the stall reach its deadline.
        for (int frame = 0; frame < 400 && !expired.load(); ++frame) {
            std::this_thread::sleep_for(5ms);
            clock.markFrame(Longest);
        }
        waiter.join();
        EXPECT_TRUE(expired.load());
    }
}

// Escape during a pause: a stop request still ends a wait at once.
TEST(GameClockPause, StopEndsAWaitWhilePaused)
{
    core::GameClock clock;
    clock.pause();
    core::StopToken token;
    core::WaitResult result = core::WaitResult::Expired;
    std::thread waiter([&] { result = clock.waitFor(10.0, token); });
    std::this_thread::sleep_for(20ms);
    token.requestStop();
    clock.interrupt();
    waiter.join();
    EXPECT_EQ(result, core::WaitResult::Stopped);
}

} // namespace
