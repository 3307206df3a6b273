/*
 * Checks that frame lengths stay exact after two days, when a float clock would step by 1/64 s.
 */
#include "app/FrameTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimer, AfterTwoDaysOfUptimeFramesOfA144thStayA144th)
{
    const double twoDays = 48.0 * 3600.0;
    FrameTimer timer(twoDays);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(timer.next(twoDays + i / 144.0), 1.0 / 144.0, 1e-6) << "frame " << i;
}

} // namespace
