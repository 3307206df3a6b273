// A key pressed and released between two frames acts for one frame, as if held for it.
#include "app/WindowInput.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Player.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct QuietContacts : physics::ControllerHitReport {
    void onShapeHit(const physics::ControllerShapeHit&) override {}
};

class KeyTap : public testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    KeyTap()
    {
        resetGameGlobals();
        world.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, -1, 0)}, physics::Geometry::box(vec3(20, 0.001f, 20)),
                           physics::Material{}, "ground");
        game.player = std::make_unique<Player>(world, nullptr, &contacts);
        for (int i = 0; i < 120; ++i)
            input.processInput(nullptr, Dt);
    }
    ~KeyTap() override { game.player->release(); }
    void tap(int key)
    {
        input.keyEvent(nullptr, key, GLFW_PRESS, 0);
        input.keyEvent(nullptr, key, GLFW_RELEASE, 0);
    }
    dvec3 position() const { return game.player->controller->getPosition(); }

    physics::World world;
    QuietContacts contacts;
    Game game;
    Camera camera{60.0, 1.0, 0.1, 45.0, false};
    WindowInput input{{&game, &camera}};
};

TEST_F(KeyTap, ATappedSpaceJumpsOnce)
{
    ASSERT_FALSE(game.player->falling);
    testing::internal::CaptureStdout();
    tap(GLFW_KEY_SPACE);
    input.processInput(nullptr, Dt);
    EXPECT_TRUE(game.player->rising);
    for (int i = 0; i < 120; ++i)
        input.processInput(nullptr, Dt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Jumping\n") << "one jump, not one per frame";
}

TEST_F(KeyTap, ATappedMovementKeyMovesOneFrame)
{
    const dvec3 start = position();
    tap(GLFW_KEY_W);
    input.processInput(nullptr, Dt);
    const dvec3 afterTap = position();
    // Facing -z at 3 units a second: one frame's step.
    EXPECT_NEAR(afterTap.z - start.z, -3.0 / 60.0, 1e-4);
    for (int i = 0; i < 10; ++i)
        input.processInput(nullptr, Dt);
    EXPECT_NEAR(position().z, afterTap.z, 1e-6) << "the tap is over";
}

TEST_F(KeyTap, ATappedToggleTogglesOnce)
{
    const bool fog = game.view.fogActive;
    tap(GLFW_KEY_F3);
    input.processInput(nullptr, Dt);
    input.processInput(nullptr, Dt);
    EXPECT_NE(game.view.fogActive, fog);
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
