// A burst of pale specks where a ghost hit the player: spawns into its game's particle pool,
// ages it, and lays the live particles out far to near for whoever draws them. No GL: the
// game makes and updates these in headless tests too.
#pragma once

#include "core/Math.h"
#include "game/ParticlePool.h"

#include <cstdint>
#include <memory>

class ParticleEmitter {
public:
    // A new burst ends every particle of the earlier ones in the pool.
    ParticleEmitter(vec3 position, ParticlePool& pool);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Spawns this frame's share (drawn from random), then ages the whole pool; eye orders it
    // far to near.
    void update(float dt, const vec3& eye, core::Random& random);
    // Frees the arrays; the emitter still runs the pool but has nothing to draw.
    void release();

    vec3 position() const { return position_; }
    // Live particles written to the arrays by the last update.
    int count() const { return count_; }
    // x, y, z, size per live particle; null once released.
    const float* positionData() const { return positionData_.get(); }
    // r, g, b, a per live particle; null once released.
    const std::uint8_t* colorData() const { return colorData_.get(); }
    // Particles per second, falling by 50 with every update until it spawns none.
    float spawnRate() const { return spawnRate_; }
    void setSpawnRate(float rate) { spawnRate_ = rate; }

private:
    ParticlePool* pool_;
    vec3 position_;
    float spawnRate_ = 6000.0f;
    int count_ = 0;
    std::unique_ptr<float[]> positionData_;
    std::unique_ptr<std::uint8_t[]> colorData_;
};
