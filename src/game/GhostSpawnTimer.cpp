// The ghost spawn timer: every interval it decides where the next ghost appears and how
// fast it is, with a random sequence of its own (which starts afresh in every game, so every
// game's ghosts come at the same places with the same speeds), and hands that, with the count
// of ghosts before it, to the main thread, which adds the ghost at the top of its next frame.
#include "core/Log.h"
#include "core/Random.h"
#include "game/Game.h"
#include "game/SpawnArea.h"

#include <string>

void Game::startGhostSpawnTimer(std::size_t ghostCount)
{
    const int intervalSeconds = rules_.ghostSpawnInterval;
    const SpawnArea area(rules_.levelSize);
    const std::uint64_t game = generation_;
    const core::StopToken token = stopToken_;
    const double startMs = clock_.nowMs();
    const std::string announcement = "Next ghost appears in " + std::to_string(intervalSeconds) + " seconds";
    // The first announcement is made here, before the thread starts, like every timer's start
    // line; a level is only ever built while the game is not over.
    core::printBlankThenLine(announcement);
    runTimer(game, [this, intervalSeconds, area, game, token, startMs, ghostCount, announcement] {
        const double intervalMs = intervalSeconds * 1000.0;
        core::Random random;
        // Each wait ends a whole interval after the previous one, so spawns do not drift.
        double waitStartMs = startMs;
        for (bool announced = true;; announced = false) {
            if (!announced) {
                if (state_.gameOver)
                    return;
                core::printBlankThenLine(announcement);
            }
            if (clock_.waitUntil(waitStartMs, intervalMs, token) == core::WaitResult::Stopped) {
                core::printLine("Stopped ghost spawn timer...");
                return;
            }
            waitStartMs += intervalMs;
            const int index = state_.ghostsSpawned;
            if (index < 0 || static_cast<std::size_t>(index) >= ghostCount) {
                core::printLine("Stopped ghost spawn timer...");
                return;
            }
            const float x = area.randomCoordinate(random);
            const float z = area.randomCoordinate(random);
            const double speedFraction = random.fraction();
            spawnQueue_.push(GhostSpawnRequest{game, x, z, speedFraction, index});
            state_.ghostsSpawned += 1;
        }
    });
}
