/*
 * Supplies rules with a very long spawn interval, then brings ghosts in by hand: each
 * GhostWarmUp::beforeFrame call moves the game clock on by one interval and polls snapshots until
 * the spawn count rises. If no ghost arrives within five seconds it sets gaveUp_, and later calls
 * return false at once.
 */
#include "app/BenchmarkGhosts.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "game/Game.h"
#include "game/GameRules.h"

#include <chrono>
#include <thread>

namespace {
// Ghost count plus one intervals: the count the game has always had.
constexpr int GhostIntervals = 18;
constexpr int SafeLives = 3;
} // namespace

GameRules benchmarkRules()
{
    GameRules rules;
    rules.ghostSpawnInterval = BenchmarkGhostSpawnInterval;
    rules.survivalSeconds = GhostIntervals * BenchmarkGhostSpawnInterval;
    return rules;
}

bool GhostWarmUp::beforeFrame()
{
    const GameSnapshot start = game_.snapshot();
    const int total = static_cast<int>(start.ghostsInLevel);
    const int before = start.ghostsSpawned;
    if (gaveUp_ || before >= total)
        return false;
    clock_.advanceMs(game_.rules().ghostSpawnInterval * 1000.0);
    // The limit runs on real time, because the game clock has already made its jump and could not
    // time the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (game_.snapshot().ghostsSpawned == before) {
        if (std::chrono::steady_clock::now() > deadline) {
            core::printLine("Benchmark: the ghost spawn timer did not answer; measuring with " +
                            std::to_string(before) + " ghosts");
            gaveUp_ = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void keepPlayerAlive(Game& game) { game.keepLivesAtLeast(SafeLives); }
