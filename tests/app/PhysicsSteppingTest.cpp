/*
 * Checks how PhysicsClock turns frame times into whole physics steps. The table runs a fresh clock
 * for each case, while the other two tests follow one clock through a stall and through hours of
 * frames. The clock keeps leftover time between calls, so a frame's count can depend on the frames
 * before it.
 */
#include "app/PhysicsStepping.h"

#include <gtest/gtest.h>

namespace {

struct SteppingCase {
    const char* what;
    double dt;
    int frames;
    std::vector<int> steps; // per frame
};

// googletest calls this to print a failing case by name.
void PrintTo(const SteppingCase& c, std::ostream* os) { *os << c.what; }

class PhysicsStepping : public testing::TestWithParam<SteppingCase> {};

TEST_P(PhysicsStepping, TakesTheStepsTheFrameHoldsAtMostFourAndBanksNoMore)
{
    const SteppingCase& c = GetParam();
    PhysicsClock clock;
    std::vector<int> steps;
    for (int i = 0; i < c.frames; ++i)
        steps.push_back(clock.stepsFor(c.dt));
    EXPECT_EQ(steps, c.steps);
    EXPECT_LT(clock.accumulator, PhysicsStepSeconds) << "nothing banked beyond one step";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStepping,
    testing::Values(SteppingCase{"none", 0.0, 3, {0, 0, 0}}, SteppingCase{"fps120", 1.0f / 120.0f, 4, {0, 1, 0, 1}},
                    SteppingCase{"fps60", 1.0f / 60.0f, 3, {1, 1, 1}},
                    SteppingCase{"fixed_dt_0_0166667", 0.0166667f, 3, {1, 1, 1}},
                    SteppingCase{"fps30", 1.0f / 30.0f, 3, {2, 2, 2}}, SteppingCase{"fps4", 0.25, 2, {4, 4}},
                    SteppingCase{"two_seconds", 2.0, 2, {4, 4}}),
    [](const testing::TestParamInfo<SteppingCase>& info) { return std::string(info.param.what); });

TEST(PhysicsSteppingAfterAStall, FastFramesAreNotPaidBackLater)
{
    PhysicsClock clock;
    EXPECT_EQ(clock.stepsFor(2.6), 4);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(clock.stepsFor(1.0f / 120.0f), i % 2) << "frame " << i;
}

TEST(PhysicsSteppingOverTime, OneStepPerSixtiethFrameEvenAfterHoursOfSlightlyLongFrames)
{
    PhysicsClock clock;
    // These are 648000 frames, each about 3.3e-8 s longer than a sixtieth of a second. Simply
    // added up, the surplus reaches about 0.0216 s, more than a whole step, and some frame would
    // take two.
    for (long i = 0; i < 60L * 60 * 60 * 3; ++i)
        ASSERT_EQ(clock.stepsFor(0.0166667f), 1) << "frame " << i;
}

} // namespace
