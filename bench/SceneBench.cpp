// Scene costs: parsing a model file, building a model once the caches are warm (what a level
// rebuild pays eighty times), culling a level's worth of objects, and a full particle pool.
#include "core/Random.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/ParticleEmitter.h"
#include "scene/Culling.h"
#include "scene/Model.h"
#include "scene/ObjLoader.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <vector>

namespace {

// Models name their textures relative to the project root.
void enterProject() {
    // A static initialiser runs once per process, so later calls leave the working directory
    // alone.
    static const bool entered = [] {
        std::filesystem::current_path(MURK_SOURCE_DIR);
        return true;
    }();
    (void)entered;
}

// Benchmark arguments index this list, so its seven entries must match DenseRange(0, 6) below.
const char* const modelFiles[] = {"groundplane.obj", "tree.obj",    "smallStone.obj", "smallStone2.obj",
                                  "backpack.obj",    "holyGrail.obj", "ghost.obj"};

void BM_ObjParseUncached(benchmark::State& state) {
    enterProject();
    const char* file = modelFiles[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(parseObj("assets/models/", file));
    state.SetLabel(file);
}
BENCHMARK(BM_ObjParseUncached)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_LevelModelsCached(benchmark::State& state) {
    enterProject();
    // Roughly the level's mix: ground, trees, sixty stones, items and ghosts.
    std::vector<const char*> files{"groundplane.obj", "tree.obj", "backpack.obj", "holyGrail.obj"};
    // Odd i gives the first stone and even i the second, thirty of each; with the four single
    // files and sixteen ghosts the list holds 80.
    for (int i = 0; i < 60; ++i) files.push_back(i % 2 ? "smallStone.obj" : "smallStone2.obj");
    for (int i = 0; i < 16; ++i) files.push_back("ghost.obj");
    // Builds and drops every entry once, untimed, so the timed rounds find the caches filled.
    for (const char* file : files) Model warm("assets/models/", file, Surface::Pbr);
    for (auto _ : state) {
        std::vector<Model> models;
        // Room for all 80 up front keeps vector growth, and the relocation of models it brings,
        // out of the timing. Destroying the models at the end of each round is still timed.
        models.reserve(files.size());
        for (const char* file : files) models.emplace_back("assets/models/", file, Surface::Pbr);
        benchmark::DoNotOptimize(models.data());
    }
    state.counters["models"] = double(files.size());
}
BENCHMARK(BM_LevelModelsCached)->Unit(benchmark::kMicrosecond);

void BM_FrustumEightyObjects(benchmark::State& state) {
    Camera camera(45.0, 16.0 / 9.0, 0.1, 100.0, true);
    // The camera is given its field of view in degrees and this call in radians; angle, near and
    // far repeat the camera's values and must stay equal to them.
    const Frustum frustum = createFrustumFromCamera(camera, float(camera.aspect), glm::radians(45.0f), 0.1f, 100.0f);
    core::Random random;
    std::vector<std::pair<Sphere, mat4>> objects;
    for (int i = 0; i < 80; ++i) {
        const vec3 at(float(random.next() % 140 - 70), 0.0f, float(random.next() % 140 - 70));
        // The sphere stays in the object's own space, centred one unit up; the matrix carries the
        // object's place in the level.
        objects.emplace_back(Sphere(vec3(0, 1, 0), 2.5f), glm::translate(mat4(1.0f), at));
    }
    for (auto _ : state) {
        int displayed = 0;
        for (const auto& [sphere, matrix] : objects) displayed += sphere.isOnFrustum(frustum, matrix, vec3(1.0f));
        benchmark::DoNotOptimize(displayed);
    }
}
BENCHMARK(BM_FrustumEightyObjects);

void BM_ParticleUpdateFullPool(benchmark::State& state) {
    const Camera camera(45.0, 1.0, 0.1, 100.0, true);
    ParticlePool pool;
    ParticleEmitter burst(vec3(0), pool);
    burst.setSpawnRate(0.0f);
    core::Random random;
    for (auto _ : state) {
        state.PauseTiming();
        // Refills every slot outside the timing, so each timed update starts from a full pool
        // whatever the last one did to it.
        for (int i = 0; i < MaxParticles; ++i) spawnParticle(pool[i], vec3(0), random);
        burst.setSpawnRate(0.0f);
        state.ResumeTiming();
        burst.update(1.0f / 60, camera.getPosition(), random);
        benchmark::DoNotOptimize(burst.count());
    }
}
BENCHMARK(BM_ParticleUpdateFullPool)->Unit(benchmark::kMicrosecond);

} // namespace
