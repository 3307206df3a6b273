/*
 * Defines the process-wide game values and restores them for a new game. The initialisers and
 * resetGameGlobals spell out the same start values, so change both together. The stores are
 * separate: another thread can see some values reset and others not yet.
 */
#include "game/GameGlobals.h"

std::atomic<int> lives{3};
std::atomic<bool> playerDead{false};
std::atomic<bool> playerWon{false};
std::atomic<bool> backpackCollected{false};
std::atomic<int> ghostsSpawned{0};
std::atomic<bool> invincible{false};
std::atomic<bool> ghostFreezeRunning{false};
std::atomic<int> ghostCountSnapshot{0};
std::atomic<bool> ghostFreezeSnapshot{false};
std::atomic<bool> ghostTeleportArmed{false};
vec3 burstPosition = NoBurst;

void resetGameGlobals()
{
    lives = 3;
    playerDead = false;
    playerWon = false;
    backpackCollected = false;
    ghostsSpawned = 0;
    invincible = false;
    ghostFreezeRunning = false;
    ghostCountSnapshot = 0;
    ghostFreezeSnapshot = false;
    ghostTeleportArmed = false;
    burstPosition = NoBurst;
}
