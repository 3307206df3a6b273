/*
 * Checks that the frame which replaces a finished game already has the camera at the new start,
 * not where the old game left it.
 */
#include "GameFixture.h"

#include "game/Camera.h"

namespace {

using ResetCameraTest = GameTest;

TEST_F(ResetCameraTest, TheFrameThatResetsIsDrawnFromTheNewGamesCamera)
{
    initSmall();
    camera.setPosition(vec3(20.0f, 1.0f, -30.0f)); // where input put it in the old game
    testing::internal::CaptureStdout();
    dieAndReset();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game->generation(), 1u);
    EXPECT_EQ(camera.getPosition(), vec3(0.0f, 1.6f, 0.0f)) << "the new game's start";
}

} // namespace
