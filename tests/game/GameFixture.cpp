#include "GameFixture.h"

#include "game/HeadlessStart.h"
#include "core/Random.h"
#include "game/GameGlobals.h"
#include "game/Player.h"
#include "game/Sound.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

GameTest::GameTest()
{
    if (chdir(MURK_SOURCE_DIR "/tests/game/fixtures") != 0)
        ADD_FAILURE() << "no fixture directory";
    startHeadless(game, world, clock, 1.0 / 60.0);
}

GameTest::~GameTest() { stopHeadless(game); }

void GameTest::initSmall()
{
    game.rules.treeCount = 20;
    game.rules.stoneCount = 6;
    game.init();
}

void GameTest::initFull() { game.init(); }

void GameTest::dieAndReset()
{
    playerDead = true;
    frame();
    advance(500);
    ASSERT_TRUE(eventually([&] { return game.status.resetRequested.load(); }));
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
