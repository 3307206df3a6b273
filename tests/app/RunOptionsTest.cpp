#include "app/RunOptions.h"
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

namespace {

TEST(RunOptions, ParsesEveryOption)
{
    const auto p = parseRunOptions({"--frames", "60", "--fixed-dt", "0.02", "--time-scale", "8", "--screenshot",
                                    "a.png", "--input", "in.txt", "--trace", "t.jsonl", "--benchmark=bare"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(*p.options.frames, 60);
    EXPECT_DOUBLE_EQ(*p.options.fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(p.options.timeScale, 8.0);
    EXPECT_EQ(p.options.screenshotPath, "a.png");
    EXPECT_EQ(p.options.inputPath, "in.txt");
    EXPECT_EQ(p.options.tracePath, "t.jsonl");
    EXPECT_EQ(p.options.benchmark, BenchmarkMode::Bare);
}

TEST(RunOptions, NoOptionsMeansPlainGame)
{
    const auto p = parseRunOptions({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.fixedDt);
    EXPECT_DOUBLE_EQ(p.options.timeScale, 1.0);
    EXPECT_EQ(p.options.benchmark, BenchmarkMode::Off);
}

struct BadOptionCase {
    std::vector<std::string> args;
    std::string error;
};

class BadOptions : public testing::TestWithParam<BadOptionCase> {};

TEST_P(BadOptions, AreRefusedWithTheirReason)
{
    EXPECT_EQ(parseRunOptions(GetParam().args).error, GetParam().error);
}

const std::string FramesError = "--frames needs a whole number of frames";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    testing::Values(BadOptionCase{{"--frames"}, FramesError}, BadOptionCase{{"--frames", "-3"}, FramesError},
                    BadOptionCase{{"--frames", "12x"}, FramesError},
                    BadOptionCase{{"--fixed-dt", "0"}, "--fixed-dt needs seconds per frame, above 0 and at most 1"},
                    BadOptionCase{{"--fixed-dt", "nan"}, "--fixed-dt needs seconds per frame, above 0 and at most 1"},
                    BadOptionCase{{"--time-scale", "-1"}, "--time-scale needs a factor above 0 and at most 1000"},
                    BadOptionCase{{"--screenshot"}, "--screenshot needs a file name"},
                    BadOptionCase{{"--fly"}, "unknown option '--fly'"}));

TEST(InputScript, ParsesEventsInFrameOrder)
{
    const auto r = parseInputScript("# walk\n20 down W\n5 mouse 10 -4\n20 up W  # done\n\n12 up F3\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].frame, 5);
    EXPECT_EQ(r.events[0].kind, ScriptedEvent::Kind::Mouse);
    EXPECT_DOUBLE_EQ(r.events[0].dy, -4.0);
    EXPECT_EQ(r.events[1].key, GLFW_KEY_F3);
    EXPECT_EQ(r.events[2].kind, ScriptedEvent::Kind::KeyDown); // same frame keeps file order
    EXPECT_EQ(r.events[3].kind, ScriptedEvent::Kind::KeyUp);
}

class BadScript : public testing::TestWithParam<const char*> {};

TEST_P(BadScript, NamesTheLine)
{
    const auto r = parseInputScript(GetParam());
    EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScript,
                         testing::Values("1 down W\n2 down NOSUCHKEY\n", "1 down W\n2 jump\n", "1 down W\n-2 up W\n",
                                         "1 down W\n2 mouse 1\n", "1 down W\n2 up W extra\n"));

} // namespace
