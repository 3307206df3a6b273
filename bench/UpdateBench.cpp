// The simulation side of a frame in the real game with all 17 ghosts chasing: the physics
// step, the game's update, and the two together with the player's controller move, which is what
// the main thread spends on the game before it draws. PhysicsBench times a synthetic world of
// the same size; this one runs the game's own level, contact handler and ghost chase.
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

namespace {

using benchgame::FrameSeconds;
using benchgame::HeadlessGame;

void BM_PhysicsStepWithEveryGhost(benchmark::State& state)
{
    HeadlessGame headless;
    headless.initWithEveryGhost();
    for (auto _ : state) {
        headless.world.step(FrameSeconds);
        state.PauseTiming();
        headless.game->update(FrameSeconds); // the ghosts keep chasing between the timed steps
        headless.clock.advanceFrame();
        keepPlayerAlive(*headless.game);
        state.ResumeTiming();
    }
    state.counters["ghosts"] = headless.game->snapshot().ghostsSpawned;
}
BENCHMARK(BM_PhysicsStepWithEveryGhost)->Unit(benchmark::kMicrosecond);

void BM_GameUpdateWithEveryGhost(benchmark::State& state)
{
    HeadlessGame headless;
    headless.initWithEveryGhost();
    for (auto _ : state) {
        headless.game->update(FrameSeconds);
        state.PauseTiming();
        headless.world.step(FrameSeconds);
        headless.clock.advanceFrame();
        keepPlayerAlive(*headless.game);
        state.ResumeTiming();
    }
    state.counters["ghosts"] = headless.game->snapshot().ghostsSpawned;
}
BENCHMARK(BM_GameUpdateWithEveryGhost)->Unit(benchmark::kMicrosecond);

void BM_SimulationFrameWithEveryGhost(benchmark::State& state)
{
    HeadlessGame headless;
    headless.initWithEveryGhost();
    for (auto _ : state)
        headless.frame();
    state.counters["ghosts"] = headless.game->snapshot().ghostsSpawned;
    state.counters["lives"] = headless.game->snapshot().lives;
}
BENCHMARK(BM_SimulationFrameWithEveryGhost)->Unit(benchmark::kMicrosecond);

} // namespace
