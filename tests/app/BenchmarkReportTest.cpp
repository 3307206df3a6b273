/*
 * Checks the benchmark's numbers from the frame timings up to the printed line, and the scripted
 * walk that the benchmark plays. The percentile cases pin down how timings are summarised. The
 * report tests then fill a BenchmarkReport by hand, print it with benchmarkJson and read it back
 * through benchjson::parse, so they compare values by dotted key instead of matching text. Because
 * they lean on that reader, it has a test of its own for malformed lines. The walk test only
 * inspects the list of events and plays none of them.
 */
#include "app/BenchmarkJsonFixture.h"
#include "app/BenchmarkPath.h"
#include "app/BenchmarkReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

struct PercentileCase {
    const char* name;
    std::vector<double> values;
    Percentiles expected;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure; without it the
// struct would be shown as raw bytes.
void PrintTo(const PercentileCase& c, std::ostream* os) { *os << c.name; }

class PercentilesOf : public testing::TestWithParam<PercentileCase> {};

TEST_P(PercentilesOf, InterpolatesBetweenNearestRanks)
{
    const Percentiles p = percentilesOf(GetParam().values);
    const Percentiles& e = GetParam().expected;
    EXPECT_DOUBLE_EQ(p.min, e.min);
    EXPECT_DOUBLE_EQ(p.median, e.median);
    // The upper percentiles are interpolated and pick up rounding error, so they get a tolerance,
    // while the other three are compared as doubles.
    EXPECT_NEAR(p.p95, e.p95, 1e-9);
    EXPECT_NEAR(p.p99, e.p99, 1e-9);
    EXPECT_DOUBLE_EQ(p.max, e.max);
}

std::vector<double> oneToHundredShuffled()
{
    std::vector<double> v(100);
    std::iota(v.begin(), v.end(), 1.0);
    // Reversing the first half puts 47 at index 3, and the swap then trades it with the 98 at
    // index 97, so both halves are out of order.
    std::reverse(v.begin(), v.begin() + 50); // out of order: the summary must sort
    std::swap(v[3], v[97]);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentilesOf,
    testing::Values(PercentileCase{"empty", {}, {0, 0, 0, 0, 0}},
                    PercentileCase{"single", {7.5}, {7.5, 7.5, 7.5, 7.5, 7.5}},
                    PercentileCase{"evenCountMedianIsMidpoint", {4, 1, 3, 2}, {1, 2.5, 3.85, 3.97, 4}},
                    PercentileCase{"oneToHundred", oneToHundredShuffled(), {1, 50.5, 95.05, 99.01, 100}},
                    // One slow frame in a hundred shows in p99 and max, not in the median.
                    PercentileCase{"oneSpike", [] { std::vector<double> v(99, 10.0); v.push_back(500.0); return v; }(),
                                   {10, 10, 10, 10 + 490 * 0.01, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each phase its own time, cpuBase times its position counted from 1, and a wall time twice
// that. Two phases mixed up, or CPU taken for wall, then show up as a wrong number.
FrameTiming frameOf(double wallMs, double cpuBase)
{
    FrameTiming f;
    f.wallMs = wallMs;
    for (std::size_t i = 0; i < FramePhaseCount; ++i) {
        f.cpuMs[i] = cpuBase * static_cast<double>(i + 1);
        f.wallPhaseMs[i] = 2.0 * f.cpuMs[i];
    }
    return f;
}

// The names stand in phase order, which the expected medians rely on: "swap" is sixth, so its CPU
// median is 6 * 2 = 12.
const char* const PhaseNames[] = {"input", "physics", "update", "draw", "post", "swap"};

TEST(BenchmarkJson, LevelReportHasEveryKeyWithTheSummaries)
{
    BenchmarkReport r;
    r.mode = "level";
    r.width = 1280;
    r.height = 768;
    r.startupSeconds = 1.25;
    r.windowSeconds = 0.25;
    r.firstFrameSeconds = 0.75;
    r.levelBuildSeconds = 0.5;
    r.ghosts = 17;
    r.warmupFrames = 18;
    // The frames go in unsorted, with CPU bases 3, 1 and 2. Sorted to 10, 20, 30, the 95th
    // percentile is at rank 1.9, so 29, and the 99th at rank 1.98, so 29.8.
    for (double ms : {30.0, 10.0, 20.0})
        r.frames.push_back(frameOf(ms, ms / 10.0));
    // Spawns come a frame at a time: the slowest of them is the one reported.
    r.noteEventFrame(BenchmarkEvent::Spawn, 12.0);
    r.noteEventFrame(BenchmarkEvent::Reset, 30.0);
    r.noteEventFrame(BenchmarkEvent::Spawn, 14.0);
    r.noteEventFrame(BenchmarkEvent::Spawn, 11.0);

    const std::string line = benchmarkJson(r);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(line.rfind("{\"benchmark\":\"level\"", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto flat = benchjson::parse(line);
    ASSERT_TRUE(flat) << line;
    EXPECT_EQ(flat->strings.at("benchmark"), "level");
    const std::pair<const char*, double> expected[] = {
        {"frames", 3},           {"width", 1280},         {"height", 768},          {"startupSeconds", 1.25}, {"windowSeconds", 0.25}, {"firstFrameSeconds", 0.75},
        {"levelBuildSeconds", 0.5}, {"ghosts", 17},       {"warmupFrames", 18},     {"frameMs.min", 10},
        {"frameMs.median", 20},  {"frameMs.p95", 29},     {"frameMs.p99", 29.8},    {"frameMs.max", 30},
        // Medians per phase: cpu base 2 ms times the phase's position; wall twice that.
        {"phaseCpuMs.input", 2}, {"phaseCpuMs.swap", 12}, {"phaseWallMs.post", 20},
        // No burst frame was noted: 0 says the run did not reach it.
        {"eventFrameMs.burst", 0}, {"eventFrameMs.reset", 30}, {"eventFrameMs.spawn", 14},
    };
    for (const auto& [key, value] : expected) {
        // Checked before at() is called, so that a missing key is reported with the whole line and
        // not as an out_of_range exception.
        ASSERT_TRUE(flat->numbers.count(key)) << key << " missing in " << line;
        EXPECT_NEAR(flat->numbers.at(key), value, 1e-3) << key;
    }
    for (const char* phase : PhaseNames) {
        EXPECT_TRUE(flat->numbers.count(std::string("phaseCpuMs.") + phase)) << phase;
        EXPECT_TRUE(flat->numbers.count(std::string("phaseWallMs.") + phase)) << phase;
    }
}

TEST(BenchmarkJson, BareReportLeavesOutTheLevelKeysAndSurvivesNoFrames)
{
    // With no frames added, the summaries must still come out as numbers: the median is 0, as
    // percentilesOf gives for an empty list.
    BenchmarkReport r;
    r.mode = "bare";
    const auto flat = benchjson::parse(benchmarkJson(r));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->strings.at("benchmark"), "bare");
    EXPECT_EQ(flat->numbers.at("frames"), 0);
    EXPECT_EQ(flat->numbers.at("frameMs.median"), 0);
    EXPECT_FALSE(flat->numbers.count("levelBuildSeconds"));
    EXPECT_FALSE(flat->numbers.count("ghosts"));
    EXPECT_FALSE(flat->numbers.count("eventFrameMs.reset"));
}

TEST(BenchmarkJsonReader, RefusesMalformedLines)
{
    // Each line breaks one rule: no object at all, an unclosed one, a missing value, a comma with
    // nothing after it, text after the end, a string inside an array, and an array closed by a
    // brace.
    for (const char* bad : {"", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":1} trailing", "{\"a\":[1,]}",
                            "{\"a\":[\"x\"]}", "{\"a\":[1}"})
        EXPECT_FALSE(benchjson::parse(bad)) << bad;
}

// With dynamic resolution (or a pinned scale) the report says each frame's scale, their median
// and how many frames had each; without, none of it.
TEST(BenchmarkJson, ReportsEachFramesScaleAndTheirHistogram)
{
    BenchmarkReport r;
    r.mode = "level";
    // These scales are exact in binary, so they pass from float to text and back to double
    // unchanged.
    for (float scale : {0.5f, 0.5625f, 0.5f, 0.25f, 0.5f}) {
        FrameTiming frame;
        frame.wallMs = 30.0;
        frame.renderScale = scale;
        r.frames.push_back(frame);
    }
    // The frames already carry scales here, so reportScale alone decides whether they are
    // reported.
    EXPECT_FALSE(benchjson::parse(benchmarkJson(r))->numbers.count("renderScale.median"));
    r.reportScale = true;
    const auto flat = benchjson::parse(benchmarkJson(r));
    ASSERT_TRUE(flat) << benchmarkJson(r);
    EXPECT_DOUBLE_EQ(flat->numbers.at("renderScale.median"), 0.5);
    // The histogram's own keys are scales with four decimals. The dot in "0.2500" belongs to the
    // key and is not another level.
    EXPECT_EQ(flat->numbers.at("renderScale.histogram.0.2500"), 1);
    EXPECT_EQ(flat->numbers.at("renderScale.histogram.0.5000"), 3);
    EXPECT_EQ(flat->numbers.at("renderScale.histogram.0.5625"), 1);
    EXPECT_DOUBLE_EQ(flat->numbers.at("renderScale.perFrame.1"), 0.5625);
    EXPECT_DOUBLE_EQ(flat->numbers.at("renderScale.perFrame.3"), 0.25);
    // Five frames have indices 0 to 4, so an entry at 5 would be one too many.
    EXPECT_FALSE(flat->numbers.count("renderScale.perFrame.5"));
}

// The walk must keep going for as many frames as asked, with every key it presses let go
// again within the same loop, or a held key would leak from one loop into the next.
TEST(BenchmarkPath, WalksEveryFrameAndReleasesWhatItPresses)
{
    // A single frame, exactly one loop, and 37 frames more than two loops. The last of these
    // checks a length that is not cut to whole loops.
    for (long frames : {1L, PathLoopFrames, 2 * PathLoopFrames + 37}) {
        const std::vector<ScriptedEvent> events = benchmarkPath(frames);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().kind, ScriptedEvent::Kind::KeyDown);
        EXPECT_EQ(events.front().key, GLFW_KEY_W);
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                                   [](const auto& a, const auto& b) { return a.frame < b.frame; }));
        EXPECT_LT(events.back().frame, frames);
        long turns = 0;
        double turned = 0.0;
        // Counts downs minus ups for each key. Staying within 0 and 1 rules out a second press of
        // a held key and a release without a press.
        std::map<int, int> held;
        for (const ScriptedEvent& e : events) {
            if (e.kind == ScriptedEvent::Kind::Mouse) {
                ++turns;
                turned += e.dx;
            } else if (e.key != GLFW_KEY_W) {
                held[e.key] += e.kind == ScriptedEvent::Kind::KeyDown ? 1 : -1;
                EXPECT_GE(held[e.key], 0);
                EXPECT_LE(held[e.key], 1);
            }
            if (e.kind != ScriptedEvent::Kind::Mouse && e.frame % PathLoopFrames == PathLoopFrames - 1)
                ADD_FAILURE() << "key change on a loop's last frame";
        }
        // One mouse event for each frame, so the turning is spread over the whole run.
        EXPECT_EQ(turns, frames);
        if (frames % PathLoopFrames == 0) {
            // The dx values of a loop must add up to 3600, which times 0.1 is 360 degrees.
            // Anything else would make the view drift from loop to loop.
            EXPECT_NEAR(turned * 0.1, 360.0 * static_cast<double>(frames / PathLoopFrames), 1e-6); // full circles
            for (const auto& [key, count] : held)
                EXPECT_EQ(count, 0) << "key " << key << " still held after whole loops";
        }
    }
}

} // namespace
