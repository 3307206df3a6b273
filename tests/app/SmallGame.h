// A real game, small and quiet, for the tests of what the window's input does to it: the tiny
// stand-in models and sounds of tests/game/fixtures, a level of a few trees and stones, a
// fixed-step clock, sound on OpenAL's null device. Nothing is started: no title or countdown.
#pragma once

#include "core/GameClock.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "physics/World.h"

#include <cstdlib>
#include <unistd.h>

struct SmallGameFolder {
    SmallGameFolder()
    {
        if (chdir(MURK_SOURCE_DIR "/tests/game/fixtures") != 0)
            std::abort();
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};

// Fixed steps before the game's timers start reading the clock.
struct SmallGameClock {
    SmallGameClock() { clock.useFixedStep(1.0 / 60.0); }
    core::GameClock clock;
};

struct SmallGame : SmallGameFolder, SmallGameClock {
    static GameRules smallRules()
    {
        GameRules rules;
        rules.treeCount = 20;
        rules.stoneCount = 6;
        return rules;
    }
    physics::World world;
    Camera camera{60.0, 1.0, 0.1, 45.0, false};
    Game game{GameSetup{.world = world, .clock = clock, .camera = camera, .rules = smallRules()}};
};
