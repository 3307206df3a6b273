/*
 * Builds a running game around a clock the tests move by hand, and turns what it prints into lists
 * that can be compared. The constructor sets process-wide state, the working directory and the
 * sound driver, before a test calls initSmall or initFull; frame and dieAndReset need the game
 * those two create. Timer results arrive from other threads, so they are waited for with
 * eventually.
 */
#include "GameFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

GameTest::GameTest()
{
    if (chdir(MURK_SOURCE_DIR "/tests/game/fixtures") != 0)
        ADD_FAILURE() << "no fixture directory";
    // Sound still plays through a device, one that makes no noise, unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Game time moves only when a test advances it.
    clock.useFixedStep(1.0 / 60.0);
}

void GameTest::init()
{
    game.emplace(GameSetup{.world = world, .clock = clock, .camera = camera, .rules = rules});
    game->start();
}

void GameTest::initSmall()
{
    rules.treeCount = 20;
    rules.stoneCount = 6;
    init();
}

void GameTest::initFull() { init(); }

void GameTest::dieAndReset()
{
    // The first frame must see the death before the clock moves, since it starts the reset timer;
    // the last one carries out the reset that was requested.
    game->playerDies();
    frame();
    advance(500);
    ASSERT_TRUE(eventually([&] { return game->snapshot().resetRequested; }));
    frame();
}

bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> messagesOf(const std::string& printed)
{
    std::vector<std::string> out;
    bool blank = false;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        const std::string line = printed.substr(start, end - start);
        // The text "\n\nA\nB\n" yields "\nA" and "B": a run of empty lines counts once, and one
        // with nothing after it is dropped.
        if (line.empty()) {
            blank = true;
        } else {
            out.push_back(blank ? "\n" + line : line);
            blank = false;
        }
        start = end + 1;
    }
    return out;
}

std::vector<std::string> capturedMessages() { return messagesOf(testing::internal::GetCapturedStdout()); }

std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}
