// Where one game stands. The contact handler, the timer threads, the update and the HUD all
// read and write these; timer threads touch several of them, so each is atomic on its own,
// with relaxed order, since each is a single flag or count with one job.
#pragma once

#include "core/Math.h"

#include <atomic>

inline constexpr vec3 NoBurst{-150.0f, -150.0f, -150.0f};

struct GameState {
    std::atomic<int> lives{3};
    std::atomic<bool> playerDead{false};
    std::atomic<bool> playerWon{false};
    std::atomic<bool> backpackCollected{false};
    std::atomic<int> ghostsSpawned{0};
    std::atomic<bool> invincible{false};
    std::atomic<bool> ghostFreezeRunning{false};
    // Permission for the one near-player ghost teleport; granted by the ghost teleport timer.
    std::atomic<bool> ghostTeleportArmed{false};
    // Main thread only: written by the contact handler, consumed by the update.
    vec3 burstPosition = NoBurst;

    // The end of a game and the restart, between the main thread and the timers.
    std::atomic<bool> gameOver{false};
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> showTitle{true};
    std::atomic<int> elapsedSeconds{0};

    // What the player's reset puts back at the start of a game (the title and the end-of-game
    // flags are the update's and the timers').
    void resetForNewGame()
    {
        lives = 3;
        playerDead = false;
        playerWon = false;
        backpackCollected = false;
        ghostsSpawned = 0;
        invincible = false;
        ghostFreezeRunning = false;
        ghostTeleportArmed = false;
        burstPosition = NoBurst;
    }
};
