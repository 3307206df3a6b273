// The real game with no window, for the benchmarks of its CPU side: the project's own
// assets, a real physics world, sound on OpenAL's null device, a fixed-step clock. Ghosts can
// be brought in the way --benchmark does it, so what is timed is the state a run measures.
#pragma once

#include "app/BenchmarkGhosts.h"
#include "core/GameClock.h"
#include "game/Game.h"
#include "game/HeadlessStart.h"
#include "game/Player.h"
#include "physics/CharacterController.h"
#include "physics/World.h"

#include <cmath>
#include <filesystem>

namespace benchgame {

inline constexpr float FrameSeconds = 1.0f / 60.0f;

struct HeadlessGame {
    HeadlessGame()
    {
        // Models and sounds are named relative to the project root.
        std::filesystem::current_path(MURK_SOURCE_DIR);
        startHeadless(game, world, clock, FrameSeconds);
    }
    ~HeadlessGame() { stopHeadless(game); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Game::init with the benchmark's stretched countdown, then frames until all 17 ghosts
    // are in the world.
    void initWithEveryGhost()
    {
        prepareBenchmarkGame(game);
        game.init();
        GhostWarmUp warmUp(game, clock);
        while (warmUp.beforeFrame())
            frame();
        frame();
    }

    // One frame of the simulation in the frame loop's order: the player's controller moves
    // (walking a circle), the physics step, the game update.
    void frame()
    {
        keepPlayerAlive();
        ++frameIndex;
        if (game.player) {
            const float angle = static_cast<float>(frameIndex) * 0.01f;
            const vec3 walk = vec3(std::cos(angle), 0.0f, std::sin(angle)) * (3.0f * FrameSeconds);
            game.player->applyGravity(FrameSeconds);
            game.player->move(walk, FrameSeconds);
        }
        world.step(FrameSeconds);
        game.update(FrameSeconds);
        clock.advanceFrame();
    }

    core::GameClock clock;
    physics::World world;
    Game game;
    long frameIndex = 0;
};

} // namespace benchgame
