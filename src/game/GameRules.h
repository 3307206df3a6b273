// The numbers one game is played by. The entry point (or a test, or the benchmark) may change
// them before Game::init; the level and the timers read them when they start.
#pragma once

struct GameRules {
    int survivalSeconds = 180;
    int ghostSpawnInterval = 10;
    int ghostTeleportInterval = 10;
    int ghostFreezeSeconds = 20;
    float levelSize = 70.0f;
    int treeCount = 600;
    int stoneCount = 60;

    // One ghost per interval but the last: the game is won as the last one would come.
    int ghostCount() const { return ghostSpawnInterval > 0 ? survivalSeconds / ghostSpawnInterval - 1 : 0; }
};
