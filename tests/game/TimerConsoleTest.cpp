#include "GameFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using TimerConsoleTest = GameTest;
using Lines = std::vector<std::string>;

// Splits what was printed around the reset separator: before it, the next `oldStops` lines
// (the old game's timers, which must all have ended before the new game starts), and the rest.
struct AroundReset {
    Lines before, oldStops, after;
};
AroundReset splitAtReset(const Lines& printed, std::size_t oldStops)
{
    const auto separator = std::find(printed.begin(), printed.end(), "\n---------- RESETTING GAME ----------");
    if (separator == printed.end() || static_cast<std::size_t>(printed.end() - separator - 1) < oldStops) {
        ADD_FAILURE() << testing::PrintToString(printed);
        return {};
    }
    return {Lines(printed.begin(), separator), sorted(Lines(separator + 1, separator + 1 + oldStops)),
            Lines(separator + 1 + oldStops, printed.end())};
}

TEST_F(TimerConsoleTest, EscapeWhileTheTitleShowsStopsEveryTimer)
{
    testing::internal::CaptureStdout();
    initSmall();
    game->stopTimers();
    game->shutdownTimers();
    const Lines printed = capturedMessages();
    ASSERT_EQ(printed.size(), 7u) << testing::PrintToString(printed);
    EXPECT_EQ(Lines(printed.begin(), printed.begin() + 3),
              (Lines{"\nNext ghost appears in 10 seconds", "\nStarted title timer", "\nStarted survival timer"}));
    EXPECT_EQ(sorted(Lines(printed.begin() + 3, printed.end())),
              sorted({"Stopped ghost spawn timer...", "Stopped ghost teleport timer...", "Stopped title timer...",
                      "Stopped survival timer..."}));
    EXPECT_TRUE(game->snapshot().showTitle);
}

TEST_F(TimerConsoleTest, SurvivingTheCountdownWinsAndResets)
{
    rules.ghostSpawnInterval = 100; // no ghosts, and the spawn timer ends at 100 s, alone
    testing::internal::CaptureStdout();
    initSmall();
    for (int second = 1; second <= 100; ++second)
        advance(1000);
    // Title (5 s), teleport (10 s) and spawn (100 s) have ended; only the countdown is left.
    ASSERT_TRUE(eventually([&] {
        frame();
        return game->timerCount() == 1;
    }));
    EXPECT_FALSE(game->snapshot().showTitle);
    for (int second = 101; second <= 179; ++second)
        advance(1000);
    ASSERT_TRUE(eventually([&] { return game->snapshot().elapsedSeconds == 179; }));
    EXPECT_FALSE(game->snapshot().playerWon);
    advance(1000);
    ASSERT_TRUE(eventually([&] { return game->snapshot().playerWon; }));
    frame();
    advance(500);
    ASSERT_TRUE(eventually([&] { return game->snapshot().resetRequested; }));
    frame();
    EXPECT_EQ(game->snapshot().elapsedSeconds, 0);
    game->shutdownTimers();

    const AroundReset lines = splitAtReset(capturedMessages(), 0);
    EXPECT_EQ(lines.before, (Lines{"\nNext ghost appears in 100 seconds", "\nStarted title timer",
                                   "\nStarted survival timer", "Stopped ghost spawn timer...",
                                   "\nTime is up! You survived!", "Congratulations!", "\nStarted reset timer"}));
    EXPECT_EQ(sorted(lines.after),
              sorted({"\nNext ghost appears in 100 seconds", "\nStarted survival timer", "Stopped ghost spawn timer...",
                      "Stopped ghost teleport timer...", "Stopped survival timer..."}));
}

TEST_F(TimerConsoleTest, ADeathStopsTheOldTimersBeforeTheNewGameStarts)
{
    testing::internal::CaptureStdout();
    initSmall();
    dieAndReset();
    game->shutdownTimers();

    const AroundReset lines = splitAtReset(capturedMessages(), 4);
    EXPECT_EQ(lines.before, (Lines{"\nNext ghost appears in 10 seconds", "\nStarted title timer",
                                   "\nStarted survival timer", "\nStarted reset timer"}));
    EXPECT_EQ(lines.oldStops, sorted({"Stopped ghost spawn timer...", "Stopped ghost teleport timer...",
                                      "Stopped title timer...", "Stopped survival timer..."}));
    // The new game: no title again; then shutdown stops its timers.
    ASSERT_EQ(lines.after.size(), 5u);
    EXPECT_EQ(Lines(lines.after.begin(), lines.after.begin() + 2),
              (Lines{"\nNext ghost appears in 10 seconds", "\nStarted survival timer"}));
    EXPECT_EQ(sorted(Lines(lines.after.begin() + 2, lines.after.end())),
              sorted({"Stopped ghost spawn timer...", "Stopped ghost teleport timer...", "Stopped survival timer..."}));
}

TEST_F(TimerConsoleTest, AGhostFreezeEndsByItselfSilently)
{
    initSmall();
    game->collectBackpack();
    frame();
    ASSERT_TRUE(game->snapshot().ghostFreezeRunning);
    testing::internal::CaptureStdout();
    advance(19999);
    frame();
    EXPECT_TRUE(game->snapshot().ghostFreezeRunning);
    advance(1);
    ASSERT_TRUE(eventually([&] {
        const GameSnapshot now = game->snapshot();
        return !now.ghostFreezeRunning && !now.backpackCollected;
    }));
    frame();
    EXPECT_FALSE(game->snapshot().ghostFreezeRunning);
    const Lines printed = capturedMessages();
    EXPECT_THAT(printed, testing::Not(testing::Contains(testing::HasSubstr("teleport"))));
}

TEST_F(TimerConsoleTest, AResetEndsARunningFreeze)
{
    testing::internal::CaptureStdout();
    initSmall();
    game->collectBackpack();
    frame();
    dieAndReset();
    EXPECT_FALSE(game->snapshot().ghostFreezeRunning);
    EXPECT_FALSE(game->snapshot().backpackCollected);
    game->shutdownTimers();
    // The freeze's stop message has always called it the teleport timer.
    const AroundReset lines = splitAtReset(capturedMessages(), 5);
    EXPECT_EQ(lines.oldStops, sorted({"Stopped ghost spawn timer...", "Stopped ghost teleport timer...",
                                      "Stopped ghost teleport timer...", "Stopped title timer...",
                                      "Stopped survival timer..."}));
}

} // namespace

namespace {

using GhostTeleportTimerTest = GameTest;

TEST_F(GhostTeleportTimerTest, GrantsOneTeleportAfterItsIntervalAndEnds)
{
    initSmall();
    advance(9999);
    frame();
    EXPECT_FALSE(game->snapshot().ghostTeleportArmed);
    advance(1);
    ASSERT_TRUE(eventually([&] { return game->snapshot().ghostTeleportArmed; }));
    // Title, teleport gone: spawn and survival are left.
    ASSERT_TRUE(eventually([&] {
        frame();
        return game->timerCount() == 2u;
    }));
}

TEST_F(GhostTeleportTimerTest, EndsAtOnceWhenArmedAfterTheGameIsOver)
{
    initSmall();
    game->armGhostTeleport();
    game->playerDies();
    frame(); // the game is over; its reset timer waits for the clock
    ASSERT_TRUE(game->snapshot().gameOver);
    const std::size_t running = game->timerCount(); // a frame lets go of the threads that have ended
    game->startGhostTeleportTimer();
    // The spawn timer may also see gameOver at its loop start and end: so "at most as many".
    ASSERT_TRUE(eventually([&] {
        frame();
        return game->timerCount() <= running;
    }));
}

} // namespace
