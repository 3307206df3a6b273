// Gets every ghost of a --benchmark run chasing before measuring starts, and keeps the
// player alive while they do.
//
// The game's ghost count is survivalSeconds / ghostSpawnInterval - 1, so both are stretched
// by the same factor: still 17 ghosts. The warm-up uses up 17 of the 18 intervals, so one
// interval must outlast any measured run or benchmark loop: a day of game time, where the
// default run is 10 s. The warm-up jumps the fixed-step clock one spawn interval per frame
// and waits for the spawn thread to hand the ghost over, so it is the same frames every run.
#pragma once

namespace core {
class GameClock;
}
class Game;
struct GameRules;

inline constexpr int BenchmarkGhostSpawnInterval = 100000;

// The rules a benchmark's game is built with.
GameRules benchmarkRules();

class GhostWarmUp {
public:
    GhostWarmUp(Game& game, core::GameClock& clock) : game_(game), clock_(clock) {}
    // Called before each frame: true while that frame still belongs to the warm-up (it will
    // add the ghost just handed over), false once every ghost is in the world.
    bool beforeFrame();

private:
    Game& game_;
    core::GameClock& clock_;
    bool gaveUp_ = false;
};

// Ghost hits still happen (bursts, invincibility, the ghost thrown away), but the lives are
// topped up before they can run out: a measured run must never end in a death and a reset.
void keepPlayerAlive(Game& game);
