// The player's records through the real game: games won at a high time scale are counted and
// saved, a damaged file is set aside, and a game killed at any moment leaves whole records.
// Each run is a small window at fixed steps; at a time scale of 1000 a game lasts a few frames.
#include "app/PlayerRecords.h"
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

const std::vector<std::string> QuickGames = {"--time-scale", "1000", "--fixed-dt", "0.05"};

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> withQuickGames(std::vector<std::string> args)
{
    args.insert(args.begin(), QuickGames.begin(), QuickGames.end());
    return args;
}

// The records the trace's games should have left, counted the way a player would: every game
// that ended (its result as the frame it was over showed it), and the last one if it was played
// for a second or more before the run ended.
PlayerRecords expectedFrom(const std::vector<TraceFrame>& trace, PlayerRecords records = {})
{
    std::map<int, GameResult> ended;
    for (const TraceFrame& f : trace) {
        const int game = static_cast<int>(f.number("game").value_or(-1));
        if (f.flag("gameOver").value_or(false) && !ended.count(game)) {
            const bool won = f.flag("playerWon").value_or(false);
            ended[game] = GameResult{.seconds = won ? 180 : static_cast<int>(*f.number("elapsedSeconds")), .won = won};
        }
    }
    for (const auto& [game, result] : ended)
        addResult(records, result);
    const TraceFrame& last = trace.back();
    if (!ended.count(static_cast<int>(*last.number("game"))) && *last.number("elapsedSeconds") >= 1)
        addResult(records, GameResult{.seconds = static_cast<int>(*last.number("elapsedSeconds")), .finished = false});
    return records;
}

class Records : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    GameDir dir{smallWindowSettings(160, 100)};
    fs::path records = dir.file("data/murkhollow/records");
};

// One run of several games: the first win is a new best, each game after it adds to the counts,
// and the file the run leaves holds what its trace shows. A second run goes on from there.
TEST_F(Records, GamesWonAtAHighTimeScaleAreCountedAndSavedGameAfterGame)
{
    const ProcessResult first = runGame(dir, withQuickGames({"--frames", "14", "--trace", "first.jsonl"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<TraceFrame> firstTrace = readTrace(dir.file("first.jsonl").string());
    ASSERT_EQ(firstTrace.size(), 14u);
    const PlayerRecords afterFirst = expectedFrom(firstTrace);
    ASSERT_GE(afterFirst.gamesWon, 2) << "the run should hold two won games:\n" << first.output;
    const ParsedRecords saved = parseRecords(fileText(records));
    ASSERT_EQ(saved.error, "") << fileText(records);
    EXPECT_EQ(saved.records, afterFirst) << fileText(records);
    // A win's 3:00 can beat the best once only: a tie is no new best.
    std::size_t newBestWins = 0;
    for (auto at = first.output.find("\nRecords: You won: 3:00 survived - new best!"); at != std::string::npos;
         at = first.output.find("\nRecords: You won: 3:00 survived - new best!", at + 1))
        ++newBestWins;
    EXPECT_EQ(newBestWins, 1u) << first.output;

    const ProcessResult second = runGame(dir, withQuickGames({"--frames", "6", "--trace", "second.jsonl"}));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(parseRecords(fileText(records)).records, expectedFrom(readTrace(dir.file("second.jsonl").string()), afterFirst))
        << second.output;
    EXPECT_FALSE(fs::exists(records.parent_path() / ".records.writing")) << "no temporary file is left behind";
}

TEST_F(Records, ADamagedFileIsSetAsideWithOneLineAndANewOneStarts)
{
    dir.writeFile("data/murkhollow/records", "best_seconds = 180\ngames_played = many\n");
    const ProcessResult r = runGame(dir, withQuickGames({"--frames", "3"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "Records file '" + records.string()
                                       + "' is damaged (line 2: games_played is not a whole number from 0 up); kept as '"
                                       + records.string() + ".bad', starting new records"),
              1)
        << r.output;
    EXPECT_EQ(fileText(records.string() + ".bad"), "best_seconds = 180\ngames_played = many\n");
    const ParsedRecords fresh = parseRecords(fileText(records));
    EXPECT_EQ(fresh.error, "");
    EXPECT_EQ(fresh.records.gamesPlayed, 1) << "the game quit after 100 s of play counts";
    EXPECT_EQ(fresh.records.bestSeconds, 0) << "a quit game sets no best";
}

// The game is killed while it saves its records every few frames; the file left is always a
// whole one. The writer's own tight loop is killed fifty times in app.RecordsFile: these two
// kills show the game saves through it.
TEST_F(Records, AGameKilledWhileSavingLeavesWholeRecords)
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 400);
    for (int kill = 0; kill < 2; ++kill) {
        ProcessSpec launch;
        launch.program = MURK_GAME_BINARY;
        launch.args = withQuickGames({"--frames", "1000000"});
        launch.workingDirectory = dir.path().string();
        launch.env = gameEnv(dir);
        launch.timeoutSeconds = 120.0;
        const std::int64_t before = fs::exists(records) ? parseRecords(fileText(records)).records.gamesPlayed : 0;
        launch.whileRunning = [&](int pid) {
            // Once this run has saved a game of its own, at a random moment after.
            for (int i = 0; i < 1000; ++i) {
                if (fs::exists(records) && parseRecords(fileText(records)).records.gamesPlayed > before)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            ::kill(pid, SIGKILL);
        };
        const ProcessResult r = runOnGameDisplay(launch);
        ASSERT_EQ(r.signal, SIGKILL) << r.output;
        const ParsedRecords left = parseRecords(fileText(records));
        EXPECT_EQ(left.error, "") << "kill " << kill << " left:\n" << fileText(records);
        EXPECT_GT(left.records.gamesPlayed, before);
    }
}

} // namespace
