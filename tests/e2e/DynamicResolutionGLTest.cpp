// The render choice of the real binary under Mesa's software renderer: the default settings
// pick dynamic resolution and the bloom chain and say so; the scale then only changes the
// picture, never the game a fixed-step run plays; a pinned scale is reported frame by frame.
#include "support/GameDir.h"
#include "support/Process.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const std::string DefaultQuality = "[window]\nwidth = 320\nheight = 200\ntitle = Murkhollow\n";

// The trace without what may differ between two runs of the same game: the scale, the memory.
std::string gameFields(const TraceFrame& frame)
{
    static const std::regex varying(",\"(renderScale|rssKb)\":[0-9.]+");
    return std::regex_replace(frame.line, varying, "");
}

TEST(DynamicResolution, SoftwareDefaultsChooseItAndTheGamePlaysAsAtFullQuality)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir dir(DefaultQuality);
    dir.writeFile("walk.txt", "2 down W\n10 mouse 40 0\n20 up W\n22 down SPACE\n24 up SPACE\n");
    const std::vector<std::string> args = {"--fixed-dt", "0.05", "--input", "walk.txt", "--frames", "40", "--trace"};
    const auto chosen = runGame(dir, [&] { auto a = args; a.push_back("auto.jsonl"); return a; }());
    ASSERT_EQ(chosen.exitCode, 0) << chosen.output;
    EXPECT_NE(chosen.output.find("Rendering on a software renderer (llvmpipe"), std::string::npos) << chosen.output;
    EXPECT_NE(chosen.output.find("): dynamic resolution on, holding 30.00 ms a frame at a scale of 0.25..1 (auto); "
                                 "bloom chain (auto)\n"),
              std::string::npos)
        << chosen.output;
    EXPECT_EQ(chosen.output.find("Type = Error"), std::string::npos) << chosen.output;

    dir.writeFile("assets/settings.ini", DefaultQuality + FullQuality);
    const auto full = runGame(dir, [&] { auto a = args; a.push_back("full.jsonl"); return a; }());
    ASSERT_EQ(full.exitCode, 0) << full.output;
    EXPECT_EQ(full.output.find("Rendering on"), std::string::npos) << "nothing was left to choose";

    const auto scaled = readTrace(dir.file("auto.jsonl").string());
    const auto fixed = readTrace(dir.file("full.jsonl").string());
    ASSERT_EQ(scaled.size(), 40u);
    ASSERT_EQ(fixed.size(), 40u);
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const auto scale = scaled[i].number("renderScale");
        ASSERT_TRUE(scale) << scaled[i].line;
        EXPECT_GE(*scale, 0.25);
        EXPECT_LE(*scale, 1.0);
        EXPECT_FALSE(fixed[i].number("renderScale")) << "full quality traces as before";
        EXPECT_EQ(gameFields(scaled[i]), gameFields(fixed[i])) << "frame " << i;
    }
}

// --render-scale holds the scale the benchmark reports for every frame; out of range it is
// refused as any unusable command line is.
TEST(DynamicResolution, PinnedScaleIsReportedForEveryFrame)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir dir(DefaultQuality);
    const auto r = runGame(dir, {"--benchmark=bare", "--frames", "12", "--render-scale", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the scale pinned at 0.50 by --render-scale; bloom chain (auto)"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\"renderScale\":{\"median\":0.5000,\"histogram\":{\"0.5000\":12},\"perFrame\":[0.5000,"),
              std::string::npos)
        << r.output;
    const auto refused = runGame(dir, {"--render-scale", "0.1"});
    EXPECT_EQ(refused.exitCode, 2) << "a command line it cannot use, as for every other option";
    EXPECT_NE(refused.output.find("--render-scale needs a fraction of the window, at least 0.25 and at most 1"),
              std::string::npos)
        << refused.output;
}

} // namespace
