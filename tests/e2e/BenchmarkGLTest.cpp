// Both benchmark runs of the real binary, short and in a small window: they finish, and the
// one JSON line a script looks for is there, whole and with every key.
#include "app/BenchmarkJsonFixture.h"
#include "support/GameDir.h"
#include "support/Process.h"
#include "support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace testsupport;

// One row per benchmark mode: option is passed to the game, mode is the "benchmark" value its
// report must carry, and level says whether the level-only keys and checks apply.
struct BenchmarkCase {
    const char* name;
    const char* option;
    const char* mode;
    bool level;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as BenchmarkCase; without it a failure would show the struct's raw bytes.
void PrintTo(const BenchmarkCase& c, std::ostream* os) { *os << c.name; }

// Shared by a TEST_P and a TEST_F; the TEST_F has no parameter, so it must not call GetParam().
class BenchmarkRun : public testing::TestWithParam<BenchmarkCase> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

// Keeps only lines that begin with the report's first key. Other game output is dropped, and so is
// a report with text printed in front of it on the same line.
std::vector<std::string> reportLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"benchmark\"", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST_P(BenchmarkRun, PrintsOneCompleteReport)
{
    const BenchmarkCase& c = GetParam();
    GameDir dir(smallWindowSettings(160, 96));
    const auto r = runGame(dir, {c.option, "--frames", "30"});
    ASSERT_FALSE(r.timedOut) << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Type = Error"), std::string::npos) << r.output;

    const std::vector<std::string> lines = reportLines(r.output);
    // Fatal, because lines[0] is read next; two reports fail as surely as none.
    ASSERT_EQ(lines.size(), 1u) << r.output;
    const auto flat = benchjson::parse(lines[0]);
    ASSERT_TRUE(flat) << lines[0];
    EXPECT_EQ(flat->strings.at("benchmark"), c.mode);
    EXPECT_EQ(flat->numbers.at("frames"), 30);
    EXPECT_EQ(flat->numbers.at("width"), 160);
    EXPECT_EQ(flat->numbers.at("height"), 96);
    for (const char* seconds : {"startupSeconds", "windowSeconds", "firstFrameSeconds"})
        EXPECT_GT(flat->numbers.at(seconds), 0.0) << seconds;
    // Strictly less: opening the window and drawing the first frame are both counted within
    // startup, which must also hold some other time.
    EXPECT_LT(flat->numbers.at("windowSeconds") + flat->numbers.at("firstFrameSeconds"),
              flat->numbers.at("startupSeconds"));
    for (const char* stat : {"min", "median", "p95", "p99", "max"})
        EXPECT_GT(flat->numbers.at(std::string("frameMs.") + stat), 0.0) << stat;
    EXPECT_LE(flat->numbers.at("frameMs.min"), flat->numbers.at("frameMs.median"));
    EXPECT_LE(flat->numbers.at("frameMs.p99"), flat->numbers.at("frameMs.max"));
    // Phases are checked for presence only, so a phase that measures 0 still passes.
    for (const char* phase : {"input", "physics", "update", "draw", "post", "swap"}) {
        EXPECT_TRUE(flat->numbers.count(std::string("phaseCpuMs.") + phase)) << phase;
        EXPECT_TRUE(flat->numbers.count(std::string("phaseWallMs.") + phase)) << phase;
    }
    // The bare run must leave this key out altogether; a value of 0 there would fail.
    EXPECT_EQ(flat->numbers.count("levelBuildSeconds"), c.level ? 1u : 0u);
    if (c.level) {
        // Every ghost was chasing while the frames were measured, and nobody died or won.
        EXPECT_EQ(flat->numbers.at("ghosts"), 17);
        EXPECT_GE(flat->numbers.at("warmupFrames"), 17);
        EXPECT_EQ(r.output.find("You are dead!"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("RESETTING GAME"), std::string::npos) << r.output;
    }
}

// A walk long enough to pass the burst, the reset and the ghosts spawning back: the report
// names the frame each landed in, and the game plays on with every ghost back in the world.
TEST_F(BenchmarkRun, MeasuresTheBurstResetAndSpawnFrames)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "frame times are the ordinary build's; the benchmark's walk runs in PrintsOneCompleteReport";
    GameDir dir(smallWindowSettings(160, 96));
    const auto r = runGame(dir, {"--benchmark", "--frames", "100"});
    ASSERT_FALSE(r.timedOut) << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = reportLines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    const auto flat = benchjson::parse(lines[0]);
    ASSERT_TRUE(flat) << lines[0];
    EXPECT_EQ(flat->numbers.at("frames"), 100);
    for (const char* event : {"burst", "reset", "spawn"}) {
        // A missing event key makes at() throw, which fails the test, so all three events must
        // fall within the 100 frames.
        const double ms = flat->numbers.at(std::string("eventFrameMs.") + event);
        EXPECT_GT(ms, 0.0) << event;
        // An event's frame is one of the measured frames, so it can equal the maximum but not
        // exceed it.
        EXPECT_LE(ms, flat->numbers.at("frameMs.max")) << event;
    }
    EXPECT_EQ(flat->numbers.at("ghosts"), 17);
    EXPECT_EQ(r.output.find("You are dead!"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Type = Error"), std::string::npos) << r.output;
}

// The name generator yields Modes/BenchmarkRun.PrintsOneCompleteReport/level and /bare. Test names
// allow only letters, digits and underscores, so an option such as --benchmark=bare could not
// serve. The TEST_F is not multiplied by these values.
INSTANTIATE_TEST_SUITE_P(Modes, BenchmarkRun,
                         testing::Values(BenchmarkCase{"level", "--benchmark", "level", true},
                                         BenchmarkCase{"bare", "--benchmark=bare", "bare", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
