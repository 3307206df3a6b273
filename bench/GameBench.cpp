// The game rules' hot spots: the forest placement every level build pays for, and the
// per-frame ghost chase.
#include "core/Random.h"
#include "game/GhostChase.h"
#include "game/TreePlacement.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The placement rule as first written: a square root for every placed tree.
bool crowdedBySquareRoot(float x, float z, const std::vector<vec3>& trees)
{
    for (const vec3& p : trees) {
        const double dx = static_cast<double>(x) - p.x;
        const double dy = -1.0 - p.y;
        const double dz = static_cast<double>(z) - p.z;
        if (static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz)) < MinTreeDistance)
            return true;
    }
    return false;
}

void BM_PlaceTrees(benchmark::State& state)
{
    const SpawnArea area(70.0f);
    for (auto _ : state) {
        core::Random random;
        benchmark::DoNotOptimize(placeTrees(area, static_cast<int>(state.range(0)), random));
    }
}
BENCHMARK(BM_PlaceTrees)->Arg(600)->Unit(benchmark::kMillisecond);

// Scans of a full forest with the candidates a level build draws, both ways.
template <bool SquaredFirst>
void BM_CrowdedScan(benchmark::State& state)
{
    core::Random random;
    const SpawnArea area(70.0f);
    const std::vector<vec3> trees = placeTrees(area, 600, random).positions;
    std::vector<vec2> candidates(4096);
    for (vec2& c : candidates)
        c = vec2(area.randomCoordinate(random), area.randomCoordinate(random));
    std::size_t i = 0;
    for (auto _ : state) {
        const vec2 c = candidates[i++ % candidates.size()];
        benchmark::DoNotOptimize(SquaredFirst ? crowded(c.x, c.y, trees) : crowdedBySquareRoot(c.x, c.y, trees));
    }
}
BENCHMARK_TEMPLATE(BM_CrowdedScan, true);
BENCHMARK_TEMPLATE(BM_CrowdedScan, false);

void BM_ChaseStep17Ghosts(benchmark::State& state)
{
    vec3 ghosts[17];
    for (int i = 0; i < 17; ++i)
        ghosts[i] = vec3(i * 7.0f - 60.0f, -1.0f, 40.0f - i * 5.0f);
    const dvec3 player(3.0, 0.6, -2.0);
    for (auto _ : state)
        for (vec3& g : ghosts) {
            const GhostChase c = chaseStep(g, player, 3.0f, 1.0f / 60.0f);
            g += c.step;
            benchmark::DoNotOptimize(c.angle);
        }
}
BENCHMARK(BM_ChaseStep17Ghosts);

} // namespace
