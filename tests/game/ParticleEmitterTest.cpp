// The burst emitters and the pool they share, without GL: spawn counts, the random draw order,
// aging and gravity, far-to-near order, and the pool rules.
#include "core/Random.h"
#include "game/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct SpawnCase {
    float rate;
    float dt;
    int expected;
};

TEST(ParticleSpawn, CountIsCappedAtSixteenMillisecondsWorth) {
    // The count is rate times dt, with dt held to at most 0.016, rounded down: 5950 x 0.016 = 95.2
    // gives 95, and 100 x 0.016 = 1.6 gives 1. Zero and negative rates give 0.
    const SpawnCase cases[] = {
        {5950, 1.0f / 60, 95}, // 99.2 by frame time, 95.2 by the cap
        {5950, 0.001f, 5},     // short frames spawn fewer
        {5950, 0.5f, 95},      // a long hitch spawns no more than the cap
        {100, 0.016f, 1},      // the last rate that spawns
        {50, 0.016f, 0},       // 0.8: nothing
        {0, 1.0f, 0},
        {-50, 1.0f, 0},
    };
    for (const SpawnCase& c : cases) EXPECT_EQ(particlesToSpawn(c.rate, c.dt), c.expected) << c.rate << " x " << c.dt;
}

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Counts by life alone, over the whole pool, so it includes particles from every emitter that
    // shares it.
    int liveCount() const {
        const auto& all = pool.particles();
        return int(std::count_if(all.begin(), all.end(), [](const Particle& p) { return p.life > 0; }));
    }
    const vec3 eye{0.0f, 1.0f, 7.0f};
    ParticlePool pool;
    core::Random random;
};

TEST_F(ParticleEmitterTest, FirstUpdateAtSixtyFramesSpawnsNinetyFive) {
    ParticleEmitter burst(vec3(3, 0, 4), pool);
    // The rate drops by 50 before spawning, so this update already uses 5950; 6000 would have
    // given 96.
    burst.update(1.0f / 60, eye, random);
    EXPECT_EQ(burst.spawnRate(), 5950.0f);
    EXPECT_EQ(burst.count(), 95);
    EXPECT_EQ(liveCount(), 95);
    burst.update(1.0f / 60, eye, random); // 5900 x 0.016 = 94.4
    EXPECT_EQ(burst.count(), 95 + 94);
}

TEST_F(ParticleEmitterTest, DrawsRandomValuesInTheOrderSpeedColourAlphaSize) {
    int draws[8];
    // A second generator built the same way yields the same sequence, so these are the numbers the
    // emitter is about to draw.
    core::Random same;
    for (int& d : draws) d = same.next();

    ParticleEmitter burst(vec3(3, 0, 4), pool);
    // 5950 x 0.0002 = 1.19, which rounds down to one particle and so to one set of eight draws.
    const float dt = 0.0002f; // 5950 x dt: one particle
    burst.update(dt, eye, random);
    ASSERT_EQ(burst.count(), 1);
    const Particle& p = pool[0];
    // Maps a draw to -1.000 up to 0.999 in steps of a thousandth.
    auto unit = [](int v) { return float(v % 2000 - 1000) / 1000.0f; };
    // The new particle is aged in the same update, so its upward speed of about 4 has already lost
    // one step of half gravity.
    const vec3 speed(unit(draws[0]) * 0.7f, unit(draws[1]) * 0.7f + 4.0f - 9.81f * dt * 0.5f, unit(draws[2]) * 0.7f);
    EXPECT_NEAR(glm::distance(p.speed, speed), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(p.position, vec3(3, 0, 4) + speed * dt), 0.0f, 1e-6f);
    // The remainders bound the values: red and green 176 to 255, blue 236 to 255, alpha 0 to 85.
    EXPECT_EQ(p.r, 176 + draws[3] % 80);
    EXPECT_EQ(p.g, 176 + draws[4] % 80);
    EXPECT_EQ(p.b, 236 + draws[5] % 20);
    EXPECT_EQ(p.a, (draws[6] % 256) / 3);
    EXPECT_FLOAT_EQ(p.size, float(draws[7] % 1000) / 10000.0f + 0.01f);
    EXPECT_FLOAT_EQ(p.life, 5.0f - dt);
    // Each particle takes four floats in the position array: x, y, z and then size.
    EXPECT_FLOAT_EQ(burst.positionData()[3], p.size);
    EXPECT_EQ(burst.colorData()[0], p.r);
}

TEST_F(ParticleEmitterTest, GravityTurnsTheRiseAroundAndFiveSecondsEndIt) {
    ParticleEmitter burst(vec3(0), pool);
    // The reference names slot 0, not a particle. It stays on this one because the sort puts the
    // only live particle ahead of the dead ones, whose distance is -1.
    Particle& p = pool[0];
    spawnParticle(p, vec3(0), random);
    // Replaces the random speed, so the turning time can be worked out: half gravity takes 4.905
    // from the speed per second, and 4 / 4.905 is about 0.82 s.
    p.speed = vec3(0, 4, 0);
    burst.setSpawnRate(0); // advance only
    float turnedAt = -1;
    // 300 frames of 1/60 s are the full five seconds of life.
    for (int frame = 1; frame <= 300 && p.life > 0; ++frame) {
        burst.update(1.0f / 60, eye, random);
        if (turnedAt < 0 && p.speed.y < 0) turnedAt = frame / 60.0f;
    }
    EXPECT_NEAR(turnedAt, 0.8f, 0.02f);
    EXPECT_LE(p.life, 0.0f);
    EXPECT_EQ(p.cameraDistance, -1.0f);
    EXPECT_EQ(burst.count(), 0);
}

TEST_F(ParticleEmitterTest, PoolIsSortedFarToNearAndArraysFollowOnTheNextUpdate) {
    const vec3 origin(0.0f);
    ParticleEmitter burst(vec3(0, 0, -5), pool);
    // Two updates are needed: the arrays are filled before the sort, so only the second fill
    // follows a sorted pool.
    burst.update(1.0f / 60, origin, random);
    burst.update(1.0f / 60, origin, random);
    for (int i = 1; i < MaxParticles; ++i) EXPECT_GE(pool[i - 1].cameraDistance, pool[i].cameraDistance);
    float previous = 1e30f;
    for (int i = 0; i < burst.count(); ++i) {
        const vec3 at(burst.positionData()[4 * i], burst.positionData()[4 * i + 1], burst.positionData()[4 * i + 2]);
        // A squared distance, since the camera is at the origin; the 0.5 of slack is in squared
        // units too.
        const float distance = glm::dot(at, at);
        // Written in the order of the last sort, then each moved by one small step.
        EXPECT_LE(distance, previous + 0.5f);
        previous = distance;
    }
}

TEST_F(ParticleEmitterTest, ANewEmitterEndsEveryEarlierParticle) {
    ParticleEmitter first(vec3(0), pool);
    first.update(1.0f / 60, eye, random);
    ASSERT_GT(liveCount(), 0);
    // Building an emitter clears the shared pool, so the first one's particles are gone before the
    // second has been updated.
    ParticleEmitter second(vec3(5, 0, 5), pool);
    EXPECT_EQ(liveCount(), 0);
    for (const Particle& p : pool.particles()) EXPECT_EQ(p.cameraDistance, -1.0f);
}

TEST_F(ParticleEmitterTest, TwoEmittersAgeTheSharedPoolTwicePerFrame) {
    ParticleEmitter first(vec3(0), pool);
    ParticleEmitter second(vec3(0), pool);
    first.setSpawnRate(0);
    second.setSpawnRate(0);
    spawnParticle(pool[0], vec3(0), random);
    first.update(0.1f, eye, random);
    second.update(0.1f, eye, random);
    // Both updates age the same particle: 5.0 - 0.1 - 0.1 = 4.8. Each emitter also counts it as
    // its own.
    EXPECT_FLOAT_EQ(pool[0].life, 4.8f);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);
}

// A released emitter keeps spawning and ageing the shared pool like any other, but writes
// into no array (the renderer then draws nothing of it).
TEST_F(ParticleEmitterTest, ReleasedEmitterStillRunsThePoolButWritesNothing) {
    ParticleEmitter burst(vec3(0), pool);
    burst.update(1.0f / 60, eye, random);
    ASSERT_EQ(burst.count(), 95);
    burst.release();
    EXPECT_EQ(burst.positionData(), nullptr);
    EXPECT_EQ(burst.colorData(), nullptr);
    burst.update(1.0f / 60, eye, random);
    // The count still follows the pool after release, so it does not tell whether there is array
    // data to read; the null pointers do.
    EXPECT_EQ(burst.count(), 95 + 94);
    EXPECT_EQ(liveCount(), 95 + 94);
}

struct FreeSlotCase {
    const char* name;
    std::vector<int> busy; // pool entries in use
    int lastUsed;
    int expected;
    int lastUsedAfter;
};

// Where the search starts is the pool's own: a search that can only end at `index` leaves it there.
void startSearchAt(ParticlePool& pool, int index) {
    // Only `index` is free, so the search ends there from any start. freeAll() then ends every
    // life but keeps the position, which the caller checks through lastUsed().
    for (int i = 0; i < MaxParticles; ++i) pool[i].life = i == index ? -1.0f : 1.0f;
    ASSERT_EQ(pool.findFree(), index);
    pool.freeAll();
}

TEST(ParticlePool, FindFreeParticleSearchesOnFromTheLastOneAndWraps) {
    std::vector<int> all(MaxParticles);
    for (int i = 0; i < MaxParticles; ++i) all[i] = i;
    std::vector<int> allButThree = all;
    allButThree.erase(allButThree.begin() + 3);
    // The search tests the last used entry first, then goes on and wraps. When nothing is free it
    // returns 0 and leaves the last used position alone, as in the full pool case, where it stays
    // at 250.
    const FreeSlotCase cases[] = {
        {"emptyPool", {}, 0, 0, 0},
        {"nextAfterLast", {10}, 10, 11, 11},
        {"lastItselfFree", {}, 42, 42, 42},
        {"wrapsToTheStart", allButThree, 500, 3, 3},
        {"fullPoolOverwritesEntryZero", all, 250, 0, 250},
    };
    for (const FreeSlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticlePool pool;
        startSearchAt(pool, c.lastUsed);
        ASSERT_EQ(pool.lastUsed(), c.lastUsed);
        for (int i : c.busy) pool[i].life = 1.0f;
        EXPECT_EQ(pool.findFree(), c.expected);
        EXPECT_EQ(pool.lastUsed(), c.lastUsedAfter);
    }
}

TEST(ParticlePool, MoreRequestsThanFreeEntriesRespawnEntryZero) {
    ParticlePool pool;
    core::Random random;
    ParticleEmitter burst(vec3(0), pool);
    // A life of 3 marks the old particles: after one step they are near 2.98 and new ones near
    // 4.98, so the 4.9 limit below tells them apart.
    for (int i = 0; i < MaxParticles - 10; ++i) pool[i].life = 3.0f;
    burst.update(1.0f / 60, vec3(0.0f), random); // 95 requests, 10 free entries
    EXPECT_EQ(burst.count(), MaxParticles);
    const auto& all = pool.particles();
    // Ten requests fill the free entries and the other 85 all land on entry 0, so 11 particles are
    // new.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Particle& p) { return p.life > 4.9f; }), 11)
        << "ten free entries plus entry 0, respawned over and over";
}

} // namespace
