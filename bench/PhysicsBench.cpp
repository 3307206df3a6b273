// One frame of physics in a level the size of the game's: 600 tree boxes and a few dozen
// other statics, 60 stones, the two spinning items, 17 ghosts chasing by kinematic target,
// and the player's capsule walking in a circle with its gravity move.
#include "core/Random.h"
#include "physics/CharacterController.h"
#include "physics/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace physics;

constexpr float Step = 1.0f / 60.0f;

Transform at(vec3 p) { return {quat(1, 0, 0, 0), p}; }

// Remainders 0 to 132 become -66.5 to 65.5 in whole steps, which keeps everything placed this way
// inside the ground box of 70.
float randomCoordinate(core::Random& random) { return float(random.next() % 133) - 66.5f; }

struct Level {
    Level()
    {
        core::Random random;
        const Material m;
        // The quarter turn about z carries the x axis onto y. The plane lies at y = -20, well
        // below the thin ground box at y = -1.
        world.createStatic({glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1)), {0, -20, 0}}, Geometry::plane(), m,
                           "pxground");
        world.createStatic(at({0, -1, 0}), Geometry::box({70, 0.001f, 70}), m, "ground");
        for (int i = 0; i < 600; ++i)
            world.createStatic(at({randomCoordinate(random), -1, randomCoordinate(random)}), Geometry::box({0.5f, 5, 0.5f}), m,
                               "treeBBox");
        for (int i = 0; i < 59; ++i) // rocks and walls to bring the statics to about 660
            world.createStatic(at({randomCoordinate(random), -0.5f, randomCoordinate(random)}), Geometry::box({1, 0.5f, 1}), m,
                               "rock");
        for (int i = 0; i < 60; ++i) {
            // Stones 0 to 39 are small and 40 to 59 large; both sizes get the same mass below, so
            // they differ in name, radius and angular damping.
            const bool large = i >= 40;
            Actor* stone = world.createDynamic(at({randomCoordinate(random), -1, randomCoordinate(random)}),
                                               Geometry::sphere(large ? 1.0f : 0.5f), m, 0.5f,
                                               large ? "stone2" : "stone");
            stone->setMass(0.2f);
            stone->setLinearDamping(1.5f);
            stone->setAngularDamping(large ? 1.5f : 1.0f);
        }
        for (const auto& [name, half, y] : {std::tuple{"backpack", 1.0f, 0.5f}, std::tuple{"grail", 0.5f, 0.3f}}) {
            Actor* item = world.createDynamic(at({randomCoordinate(random), y, randomCoordinate(random)}),
                                              Geometry::box(vec3(half)), m, 0.5f, name);
            // With no gravity the item hovers where it was placed, and with no angular damping its
            // spin of one radian per second does not wear down.
            item->setGravityEnabled(false);
            item->setAngularVelocity({0, 1, 0});
            item->setAngularDamping(0.0f);
        }
        for (int i = 0; i < 17; ++i) {
            Actor* ghost = world.createDynamic(at({randomCoordinate(random), -1, randomCoordinate(random)}),
                                               Geometry::box({0.5f, 0.6f, 0.5f}), m, 0.5f, "ghost");
            ghost->setGravityEnabled(false);
            ghost->setKinematic(true);
            ghosts.push_back(ghost);
        }
        CapsuleControllerDesc desc;
        desc.position = {0.0, 1.6, 0.0};
        // The limit is given as a cosine: 30 degrees becomes about 0.866.
        desc.slopeLimit = std::cos(glm::radians(30.0f));
        desc.contactOffset = 0.001f;
        desc.stepOffset = 0.01f;
        desc.radius = 0.8f;
        desc.height = 1.6f;
        player = std::make_unique<CharacterController>(world, desc);
    }

    // Moves the player, aims each ghost at where the player now stands, then steps the world, so
    // the targets are set before the step that carries them out. Callers pass a rising n to keep
    // the player circling.
    void frame(int n)
    {
        // Turning 0.02 radians and walking 0.1 units a frame makes a circle of radius about 5,
        // closed in about 314 frames.
        const float angle = 0.02f * float(n);
        player->move(vec3(std::cos(angle), 0, std::sin(angle)) * 0.1f, 0.001f, Step);
        player->move({0, -0.01f, 0}, 0.001f, Step);
        const vec3 target = vec3(player->getPosition()) - vec3(0, 2.2f, 0);
        for (Actor* ghost : ghosts) {
            Transform pose = ghost->getGlobalPose();
            const vec3 towards = target - pose.position;
            const float distance = glm::length(towards);
            // A ghost exactly on the target has no direction, and dividing by zero would put NaN
            // in its pose. Otherwise it moves 3 / 60 = 0.05 units a frame.
            if (distance > 0.0f)
                pose.position += towards / distance * (3.0f * Step);
            ghost->setKinematicTarget(pose);
        }
        world.step(Step);
    }

    // Declared first so that it is destroyed last, after the controller that was built on it.
    World world;
    std::vector<Actor*> ghosts;
    std::unique_ptr<CharacterController> player;
};

void BM_LevelFrame(benchmark::State& state)
{
    Level level;
    int n = 0;
    for (int i = 0; i < 120; ++i) // let the stones settle into the ground first
        level.frame(n++);
    for (auto _ : state)
        level.frame(n++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Times the horizontal move alone, with no gravity move, ghost targets or world step between
// rounds.
void BM_ControllerMove(benchmark::State& state)
{
    Level level;
    int n = 0;
    for (auto _ : state) {
        const float angle = 0.02f * float(n++);
        benchmark::DoNotOptimize(level.player->move(vec3(std::cos(angle), 0, std::sin(angle)) * 0.1f, 0.001f, Step));
    }
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

void BM_DebugLines(benchmark::State& state)
{
    Level level;
    std::vector<World::DebugLine> lines;
    for (auto _ : state) {
        // Emptied each round so lines do not pile up, which leaves the counter below with the last
        // round's lines only. The vector keeps its capacity, so later rounds rarely pay for
        // growth.
        lines.clear();
        level.world.collectDebugLines(lines);
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_DebugLines)->Unit(benchmark::kMillisecond);

} // namespace
