#include "app/ResolutionController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// What a frame costs at a scale, at a moment and frame number: a renderer's behaviour the
// controller is run against in a closed loop, as in the game.
using FrameCost = std::function<double(float scale, double seconds, long frame)>;

struct Step {
    double seconds;
    float from;
    float to;
};

struct ClosedLoopRun {
    std::vector<Step> steps;
    std::vector<double> frameMs;
    std::vector<double> frameSeconds;
    std::vector<float> scales;
};

ClosedLoopRun play(const FrameCost& cost, double seconds, float start = 1.0f, double targetMs = 30.0)
{
    ResolutionController controller(ResolutionTuning{.targetMs = targetMs}, start);
    ClosedLoopRun run;
    double now = 0.0;
    for (long frame = 0; now < seconds; ++frame) {
        const float scale = controller.scale();
        const double ms = cost(scale, now, frame);
        now += ms / 1000.0;
        run.frameMs.push_back(ms);
        run.frameSeconds.push_back(now);
        run.scales.push_back(scale);
        if (controller.observe(ms, now))
            run.steps.push_back({now, scale, controller.scale()});
    }
    return run;
}

// The median frame from a moment on.
double medianFrameAfter(const ClosedLoopRun& run, double from)
{
    std::vector<double> late;
    for (std::size_t i = 0; i < run.frameMs.size(); ++i)
        if (run.frameSeconds[i] >= from)
            late.push_back(run.frameMs[i]);
    std::sort(late.begin(), late.end());
    return late.empty() ? 0.0 : late[late.size() / 2];
}

// A pumping picture: a step one way and a step back within a second.
int reversalsWithinASecond(const ClosedLoopRun& run)
{
    int reversals = 0;
    for (std::size_t i = 1; i < run.steps.size(); ++i) {
        const bool wasUp = run.steps[i - 1].to > run.steps[i - 1].from;
        const bool isUp = run.steps[i].to > run.steps[i].from;
        if (wasUp != isUp && run.steps[i].seconds - run.steps[i - 1].seconds < 1.0)
            ++reversals;
    }
    return reversals;
}

// Deterministic jitter of a few per cent, as a loaded machine gives.
double jitter(long frame) { return 1.0 + 0.06 * std::sin(frame * 1.7) + 0.03 * std::sin(frame * 0.31); }

// Software GL at 1280 x 768: about 10 ms that do not scale, the rest with the pixel count.
double llvmpipe(float scale, double perFullFrameMs) { return 10.0 + perFullFrameMs * scale * scale; }

struct SeriesCase {
    const char* name;
    FrameCost cost;
    double seconds;
    double settledAfter; // from here on the median frame is within 15 % of the target
    int mostSteps;
};

TEST(ResolutionController, SettlesOnEverySeriesWithoutPumpingAndStaysInRange)
{
    const SeriesCase cases[] = {
        {"steady", [](float s, double, long f) { return llvmpipe(s, 150.0) * jitter(f); }, 30.0, 8.0, 8},
        // A reset's frame and a burst's few slow frames: the median ignores them.
        {"spike",
         [](float s, double t, long f) {
             const double base = llvmpipe(s, 150.0) * jitter(f);
             if (t > 12.0 && t < 12.05)
                 return base + 400.0;
             return (t > 20.0 && t < 20.15) ? base * 2.5 : base;
         },
         30.0, 8.0, 8},
        // The machine slows by half over a minute (other work starting).
        {"drift", [](float s, double t, long f) { return llvmpipe(s, 100.0 + 100.0 * std::min(t, 60.0) / 60.0) * jitter(f); },
         70.0, 8.0, 16},
        // Every other frame twice as slow as the one before.
        {"alternating", [](float s, double, long f) { return llvmpipe(s, 150.0) * (f % 2 ? 1.35 : 0.65); }, 30.0, 8.0, 8},
        // A fast machine: full size from the start, never a step.
        {"fast", [](float s, double, long f) { return llvmpipe(s, 8.0) * jitter(f); }, 20.0, 0.0, 0},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosedLoopRun run = play(c.cost, c.seconds);
        for (float scale : run.scales) {
            ASSERT_GE(scale, 0.25f);
            ASSERT_LE(scale, 1.0f);
        }
        EXPECT_EQ(reversalsWithinASecond(run), 0);
        EXPECT_LE(static_cast<int>(run.steps.size()), c.mostSteps);
        for (std::size_t i = 1; i < run.steps.size(); ++i)
            EXPECT_GE(run.steps[i].seconds - run.steps[i - 1].seconds, 0.5) << "steps at most every half second";
        if (c.mostSteps == 0)
            continue;
        const double median = medianFrameAfter(run, c.settledAfter);
        EXPECT_NEAR(median, 30.0, 30.0 * 0.15) << "median frame after settling";
    }
}

// Settled on a steady load, the scale holds: no step in the last twenty seconds.
TEST(ResolutionController, HoldsItsScaleOnceSettled)
{
    const ClosedLoopRun run = play([](float s, double, long f) { return llvmpipe(s, 150.0) * jitter(f); }, 40.0);
    ASSERT_FALSE(run.steps.empty());
    EXPECT_LT(run.steps.back().seconds, 20.0);
    EXPECT_LT(run.scales.back(), 0.6f);
    EXPECT_GT(run.scales.back(), 0.35f);
}

// When the frame gets cheaper (the player walks out of the forest), the scale comes back up, a
// step at a time; a machine that cannot reach the target even at the smallest scale stays there.
TEST(ResolutionController, GrowsBackWhenTheLoadFallsAndFloorsAtAQuarter)
{
    const ClosedLoopRun lighter = play([](float s, double t, long f) { return llvmpipe(s, t < 10.0 ? 150.0 : 10.0) * jitter(f); }, 40.0);
    EXPECT_EQ(lighter.scales.back(), 1.0f);
    EXPECT_EQ(reversalsWithinASecond(lighter), 0);

    const ClosedLoopRun hopeless = play([](float s, double, long f) { return (40.0 + 500.0 * s * s) * jitter(f); }, 20.0);
    EXPECT_EQ(hopeless.scales.back(), 0.25f);
}

// A recorded run of the game's own frames at 1280 x 768 under llvmpipe (ms, scale 1): the start
// of the level, a reset among them. Fed open loop, it only ever steps down, to the quarter the
// pixel count asks for, and never faster than every half second.
TEST(ResolutionController, StepsDownOnARecordedSoftwareRun)
{
    const double recorded[] = {232, 228, 251, 240, 226, 224, 231, 642, 238, 229, 233, 226, 230, 236, 228,
                               234, 227, 229, 240, 231, 225, 230, 233, 229, 231, 228, 226, 239, 230, 232};
    ResolutionController controller(ResolutionTuning{.targetMs = 30.0});
    double now = 0.0;
    float last = controller.scale();
    for (double ms : recorded) {
        now += ms / 1000.0;
        controller.observe(ms, now);
        EXPECT_LE(controller.scale(), last);
        last = controller.scale();
    }
    EXPECT_LE(controller.scale(), 0.5f);
    EXPECT_GE(controller.scale(), 0.25f);
}

TEST(ResolutionController, QuantisesToSixteenthsWithinRange)
{
    const struct {
        float in;
        float out;
    } cases[] = {{1.0f, 1.0f}, {0.97f, 1.0f}, {0.5f, 0.5f}, {0.53f, 0.5f}, {0.1f, 0.25f}, {3.0f, 1.0f},
                 {-1.0f, 0.25f}, {std::nanf(""), 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(quantisedRenderScale(c.in), c.out) << c.in;
}

} // namespace
