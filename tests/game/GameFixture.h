// A whole game without a display: a real physics world, a real sound engine on OpenAL's null
// device, a manual clock, a camera, and tiny stand-in models and sounds from tests/game/fixtures.
// The timers share flags with the main thread; keep them clean under ThreadSanitizer:
//   cmake -S . -B build-tsan -G Ninja -DMURK_SANITIZE=thread && ninja -C build-tsan test_game
//   ALSOFT_DRIVERS=null build-tsan/tests/test_game
#pragma once

#include "core/GameClock.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
protected:
    GameTest();

    // Build the game with the rules below and start it. Small: a level with few trees and
    // stones, for tests about rules rather than the layout.
    void initSmall();
    void initFull();
    void frame(float deltaTime = 1.0f / 60.0f) { game->update(deltaTime); }
    void advance(double ms) { clock.advanceMs(ms); }

    // Ends the game with a death, lets the reset delay pass and runs the frame that resets.
    void dieAndReset();

    // The game goes first: its timers wait on the clock and its actors live in the world.
    core::GameClock clock;
    physics::World world;
    Camera camera{45.0, 1280.0 / 768.0, 0.1, 1000.0, false};
    // Read once, when init* builds the game; a test may change them before that.
    GameRules rules;
    std::optional<Game> game;

private:
    void init();
};

// Waits (up to a few seconds) for a timer thread to get somewhere.
bool eventually(const std::function<bool()>& condition);

// What was printed, one entry per message; a message that began with an empty line keeps it
// as a leading "\n".
std::vector<std::string> messagesOf(const std::string& printed);
// Ends a capture started with testing::internal::CaptureStdout.
std::vector<std::string> capturedMessages();
// The lines in order, for comparing what several threads printed in no fixed order.
std::vector<std::string> sorted(std::vector<std::string> lines);
