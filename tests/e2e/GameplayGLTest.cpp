// Whole games played by the real binary under Xvfb, replayed with fixed frame times so the
// outcome is the same at any machine speed.
#include "support/GameDir.h"
#include "support/SanitizerBuild.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <algorithm>

namespace {

using namespace testsupport;

class Gameplay : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(160, 100)};

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }

    ProcessResult play(std::vector<std::string> args, const std::string& script = "",
                       std::map<std::string, std::string> env = {})
    {
        if (!script.empty()) {
            dir.writeFile("input.txt", script);
            args.insert(args.end(), {"--input", "input.txt"});
        }
        args.insert(args.end(), {"--trace", "trace.jsonl"});
        return runGame(dir, args, env, 600.0);
    }

    std::vector<TraceFrame> trace() const { return readTrace(dir.file("trace.jsonl").string()); }
};

TEST_F(Gameplay, HoldingWWalksForwardOnTheGround)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "the walk's code runs under the sanitizer in Controls.EachMovementKeyMovesThePlayerItsWay";
    const auto r = play({"--frames", "90", "--fixed-dt", "0.033"}, "20 down W\n80 up W\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto frames = trace();
    ASSERT_EQ(frames.size(), 90u);
    const auto before = frames[19].triple("player");
    const auto after = frames[85].triple("player");
    ASSERT_EQ(before.size(), 3u);
    // The window system may turn the view a little when the window takes the pointer, so the
    // walk is checked along the heading the trace reports: about 3 units per second for 60
    // frames of 0.033 s, straight ahead.
    const double yaw = frames[19].number("yaw").value() * M_PI / 180.0;
    const double dx = after[0] - before[0];
    const double dz = after[2] - before[2];
    EXPECT_NEAR(dx * std::cos(yaw) + dz * std::sin(yaw), 5.94, 0.3);
    EXPECT_NEAR(-dx * std::sin(yaw) + dz * std::cos(yaw), 0.0, 0.05) << "no sideways drift";
    EXPECT_NEAR(after[1], before[1], 0.05) << "stays on the ground";
}

TEST_F(Gameplay, EachLandedJumpPrintsJumpingOnce)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "jumps run under the sanitizer in the replay's script and the pad's game";
    // Space held for many frames starts one jump; a second press after landing starts another.
    const auto r = play({"--frames", "200", "--fixed-dt", "0.033"},
                        "20 down SPACE\n40 up SPACE\n120 down SPACE\n122 up SPACE\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "Jumping"), 2) << r.output;
    double highest = -1e9;
    for (const auto& f : trace())
        highest = std::max(highest, f.triple("player")[1]);
    EXPECT_GT(highest, 2.5) << "a jump rises well above standing height";
}

TEST_F(Gameplay, EscapeEndsTheProgramCleanly)
{
    const auto r = play({"--frames", "1000", "--fixed-dt", "0.033"}, "30 down ESCAPE\n31 up ESCAPE\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(trace().size(), 32u) << "leaves after the frame in which Escape was released";
    EXPECT_NE(r.output.find("Stopped title timer..."), std::string::npos) << r.output;
}

TEST_F(Gameplay, APlayerWhoNeverMovesIsCaughtByGhostsAndTheGameRestarts)
{
    // A fixed-step run is exact: the third ghost hit comes at frame 436 and the new game's first
    // frame at 441, in every build. 600 frames leave a margin for slower ghosts without playing
    // the next games through.
    const auto r = play({"--frames", "600", "--fixed-dt", "0.1"});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string& out = r.output;
    const auto at = [&](const std::string& line) { return out.find(line + "\n"); };
    ASSERT_NE(at("Lifes left: 2"), std::string::npos) << out;
    ASSERT_NE(at("Lifes left: 1"), std::string::npos) << out;
    ASSERT_NE(at("Lifes left: 0"), std::string::npos) << out;
    ASSERT_NE(at("You are dead!"), std::string::npos) << out;
    EXPECT_LT(at("Lifes left: 2"), at("Lifes left: 1"));
    EXPECT_LT(at("Lifes left: 1"), at("Lifes left: 0"));
    const auto resetTimer = out.find("Started reset timer", at("You are dead!"));
    ASSERT_NE(resetTimer, std::string::npos) << out;
    const auto separator = out.find("---------- RESETTING GAME ----------", resetTimer);
    ASSERT_NE(separator, std::string::npos) << out;
    EXPECT_NE(out.find("Started survival timer", separator), std::string::npos) << "a new game starts";

    bool sawFreshGame = false;
    for (const auto& f : trace())
        if (f.number("game").value_or(0) >= 1 && f.number("lives") == 3.0)
            sawFreshGame = true;
    EXPECT_TRUE(sawFreshGame) << "three lives again after the reset";
}

// Played with no sound device: a whole game, its win music and the reset go on in silence.
TEST_F(Gameplay, SurvivingTheCountdownWinsAndRestartsEvenWithoutSound)
{
    // The clock runs 40 times as fast: the 180 s countdown ends long before a ghost arrives.
    const auto r = play({"--frames", "150", "--fixed-dt", "0.05", "--time-scale", "40"}, "",
                        {{"ALSOFT_DRIVERS", "nosuchdriver"}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto won = r.output.find("Time is up! You survived!\n");
    ASSERT_NE(won, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Congratulations!\n", won), std::string::npos);
    EXPECT_EQ(r.output.find("Lifes left:"), std::string::npos) << "no ghost got to the player first";
    const auto separator = r.output.find("---------- RESETTING GAME ----------", won);
    ASSERT_NE(separator, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Started survival timer", separator), std::string::npos);
    EXPECT_EQ(countLines(r.output, "Sound is off: no audio device could be opened"), 1) << r.output;
    EXPECT_EQ(r.output.find("failed to load"), std::string::npos) << r.output;
}

TEST_F(Gameplay, MemoryStaysFlatOverTwentyGames)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer resident memory is the sanitizer's (quarantine, shadow memory),
    // and LeakSanitizer already checks at exit that nothing is lost.
    GTEST_SKIP() << "measures the ordinary build only";
#endif
    // 400 game seconds a frame: each game is won within a few frames.
    const auto r = play({"--frames", "700", "--fixed-dt", "0.05", "--time-scale", "200"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Resident memory at the end of each game. One sample swings by several MB from game to
    // game (allocator and driver pools), so growth is judged on medians of a few games.
    std::map<int, double> rssAtEnd;
    for (const auto& f : trace())
        rssAtEnd[static_cast<int>(f.number("game").value_or(0))] = f.number("rssKb").value_or(0);
    ASSERT_GE(rssAtEnd.rbegin()->first, 21) << "twenty games were played after the second";
    auto median = [&](int first, int last) {
        std::vector<double> v;
        for (int g = first; g <= last; ++g)
            v.push_back(rssAtEnd.at(g));
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const int lastGame = rssAtEnd.rbegin()->first - 1; // the last one may be cut short
    const double early = median(2, 4);
    const double late = median(lastGame - 4, lastGame);
    EXPECT_LT(late - early, 10.0 * 1024) << "resident memory grew by more than 10 MB";
}

} // namespace
