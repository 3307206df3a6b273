// A key pressed and released between two frames acts for one frame, as if held for it.
#include "SmallGame.h"
#include "app/WindowInput.h"
#include "game/Player.h"
#include "physics/CharacterController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Frames as the loop runs them: the input's command, then the game's step.
class KeyTap : public testing::Test, protected SmallGame {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    KeyTap()
    {
        for (int i = 0; i < 120; ++i)
            frame();
    }
    void frame() { game.step(input.processInput(nullptr), Dt, 1); }
    void tap(int key)
    {
        input.keyEvent(nullptr, key, GLFW_PRESS, 0);
        input.keyEvent(nullptr, key, GLFW_RELEASE, 0);
    }
    dvec3 position() const { return game.player()->controller->getPosition(); }

    WindowInput input{{&game, &camera}};
};

TEST_F(KeyTap, ATappedSpaceJumpsOnce)
{
    ASSERT_FALSE(game.player()->falling);
    testing::internal::CaptureStdout();
    tap(GLFW_KEY_SPACE);
    frame();
    EXPECT_TRUE(game.player()->rising);
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Jumping\n") << "one jump, not one per frame";
}

TEST_F(KeyTap, ATappedMovementKeyMovesOneFrame)
{
    const dvec3 start = position();
    tap(GLFW_KEY_W);
    frame();
    const dvec3 afterTap = position();
    // Facing -z at 3 units a second: one frame's step.
    EXPECT_NEAR(afterTap.z - start.z, -3.0 / 60.0, 1e-4);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(position().z, afterTap.z, 1e-6) << "the tap is over";
}

TEST_F(KeyTap, ATappedToggleTogglesOnce)
{
    const bool fog = game.view().fogActive;
    tap(GLFW_KEY_F3);
    frame();
    frame();
    EXPECT_NE(game.view().fogActive, fog);
}

TEST_F(KeyTap, FarFromWhereItStartedTheCursorStillTurnsByEveryPixel)
{
    // The captured cursor's position grows as the player turns round and round.
    input.cursorEvent(1.0e8, 2.0e7);
    const float yaw = camera.yaw;
    const float pitch = camera.pitch;
    input.cursorEvent(1.0e8 + 3.0, 2.0e7 - 1.0);
    EXPECT_NEAR(camera.yaw - yaw, 0.3f, 1e-3);
    EXPECT_NEAR(camera.pitch - pitch, 0.1f, 1e-3);
}

} // namespace
