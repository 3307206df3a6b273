// Building a level without a GPU: the first build (the game made and begun, with the sound
// engine and the timers) and the rebuild a reset pays between two games, which a player waits through.
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchgame::HeadlessGame;

void BM_FirstLevelBuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = std::make_unique<HeadlessGame>();
        state.ResumeTiming();
        headless->init();
        state.PauseTiming();
        headless.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLevelBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// A reset after a game that had all its ghosts out, so the rebuild also tears down what a
// full game leaves behind.
void BM_LevelRebuild(benchmark::State& state)
{
    HeadlessGame headless;
    headless.initWithEveryGhost();
    for (auto _ : state) {
        // The update acts on the request as it does when the reset timer makes it.
        headless.game->requestReset();
        headless.game->update(benchgame::FrameSeconds);
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            headless.frame();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(headless.game->level().objects.size());
}
BENCHMARK(BM_LevelRebuild)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
