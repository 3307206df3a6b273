// A key pressed and released between two frames acts for one frame, as if held for it.
#include "app/Input.h"
#include "core/GameClock.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "game/Player.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

class KeyTap : public testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    KeyTap()
    {
        // The game's stand-in models and sounds, played on a device that makes no noise.
        std::filesystem::current_path(MURK_SOURCE_DIR "/tests/game/fixtures");
        setenv("ALSOFT_DRIVERS", "null", 0);
        clock.useFixedStep(Dt);
        resetInputState();
        // One tree and no stones: nothing stands near the start.
        GameRules rules;
        rules.treeCount = 1;
        rules.stoneCount = 0;
        game.emplace(GameSetup{.world = world, .clock = clock, .camera = camera, .rules = rules});
        context.game = &*game;
        setInputContext(&context);
        for (int i = 0; i < 120; ++i)
            frame();
    }
    ~KeyTap() override
    {
        setInputContext(nullptr);
        game.reset();
        std::filesystem::current_path(startDir);
    }
    // What the frame loop does with the keys, without stepping the world.
    void frame() { game->step(processInput(nullptr), Dt, 0); }
    void tap(int key)
    {
        keyCallback(nullptr, key, 0, GLFW_PRESS, 0);
        keyCallback(nullptr, key, 0, GLFW_RELEASE, 0);
    }
    const Player& player() const { return *game->player(); }
    dvec3 position() const { return player().controller->getPosition(); }

    const std::filesystem::path startDir = std::filesystem::current_path();
    core::GameClock clock;
    physics::World world;
    Camera camera{60.0, 1.0, 0.1, 45.0, false};
    std::optional<Game> game;
    InputContext context{nullptr, &camera};
};

TEST_F(KeyTap, ATappedSpaceJumpsOnce)
{
    ASSERT_FALSE(player().falling);
    testing::internal::CaptureStdout();
    tap(GLFW_KEY_SPACE);
    frame();
    EXPECT_TRUE(player().rising);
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
    const bool fog = game->view().fogActive;
    tap(GLFW_KEY_F3);
    frame();
    frame();
    EXPECT_NE(game->view().fogActive, fog);
}

TEST_F(KeyTap, FarFromWhereItStartedTheCursorStillTurnsByEveryPixel)
{
    // The captured cursor's position grows as the player turns round and round.
    cursorPosCallback(nullptr, 1.0e8, 2.0e7);
    const float yaw = camera.yaw;
    const float pitch = camera.pitch;
    cursorPosCallback(nullptr, 1.0e8 + 3.0, 2.0e7 - 1.0);
    EXPECT_NEAR(camera.yaw - yaw, 0.3f, 1e-3);
    EXPECT_NEAR(camera.pitch - pitch, 0.1f, 1e-3);
}

} // namespace
