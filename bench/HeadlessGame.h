// The real game with no window, for the benchmarks of its CPU side: the project's own
// assets, a real physics world, sound on OpenAL's null device, a fixed-step clock. Ghosts can
// be brought in the way --benchmark does it, so what is timed is the state a run measures.
#pragma once

#include "app/BenchmarkGhosts.h"
#include "core/GameClock.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "physics/World.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace benchgame {

inline constexpr float FrameSeconds = 1.0f / 60.0f;

struct HeadlessGame {
    HeadlessGame()
    {
        // Models and sounds are named relative to the project root; sound plays on a device
        // that makes no noise unless the caller chose one.
        std::filesystem::current_path(MURK_SOURCE_DIR);
        setenv("ALSOFT_DRIVERS", "null", 0);
        clock.useFixedStep(FrameSeconds);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The game loaded and begun, with the rules a run is played by.
    void init(const GameRules& rules = {})
    {
        game.emplace(GameSetup{.world = world, .clock = clock, .camera = camera, .rules = rules});
        game->start();
    }

    // The benchmark's stretched countdown, then frames until all 17 ghosts are in the world.
    void initWithEveryGhost()
    {
        init(benchmarkRules());
        GhostWarmUp warmUp(*game, clock);
        while (warmUp.beforeFrame())
            frame();
        frame();
    }

    // One frame of the simulation through the game's own step: the player walks a circle
    // (the camera turns a little each frame and the player walks ahead), one physics step,
    // the update.
    void frame()
    {
        keepPlayerAlive(*game);
        ++frameIndex;
        camera.yaw = static_cast<float>(frameIndex) * 0.01f * 57.29578f;
        camera.updateVectors();
        game->step(PlayerCommand{.forward = true}, FrameSeconds, 1);
        clock.advanceFrame();
    }

    core::GameClock clock;
    physics::World world;
    Camera camera{45.0, 1280.0 / 768.0, 0.1, 1000.0, false};
    std::optional<Game> game; // last: it goes before the world and the clock it uses
    long frameIndex = 0;
};

} // namespace benchgame
