// Values shared by the contact handler, the timer threads, the HUD and the player's reset.
// Timer threads touch several of them, so every one is atomic; relaxed order is enough,
// since each is a single flag or count with one job.
#pragma once

#include "core/Math.h"

#include <atomic>

inline constexpr vec3 NoBurst{-150.0f, -150.0f, -150.0f};

extern std::atomic<int> lives;
extern std::atomic<bool> playerDead;
extern std::atomic<bool> playerWon;
extern std::atomic<bool> backpackCollected;
extern std::atomic<int> ghostsSpawned;
extern std::atomic<bool> invincible;
extern std::atomic<bool> ghostFreezeRunning;
extern std::atomic<int> ghostCountSnapshot;
extern std::atomic<bool> ghostFreezeSnapshot;
// Permission for the one near-player ghost teleport; granted by the ghost teleport timer.
extern std::atomic<bool> ghostTeleportArmed;
// Main thread only: written by the contact handler, consumed by Game::update.
extern vec3 burstPosition;

// Puts every global above back to its start-of-game value.
void resetGameGlobals();
