/*
 * Feeds one burst into a shared pool and keeps the output arrays that the pool fills on each
 * update.
 */
#include "game/ParticleEmitter.h"

ParticleEmitter::ParticleEmitter(vec3 position, ParticlePool& pool)
    : pool_(&pool), position_(position), positionData_(std::make_unique<float[]>(MaxParticles * 4)),
      colorData_(std::make_unique<std::uint8_t[]>(MaxParticles * 4)) {
    pool_->freeAll();
}

void ParticleEmitter::update(float dt, const vec3& eye, core::Random& random) {
    // The rate drops before use, so an untouched burst starts at 5950, not 6000. Once it is
    // negative, particlesToSpawn returns 0.
    spawnRate_ -= 50.0f;
    const int spawn = particlesToSpawn(spawnRate_, dt);
    for (int n = 0; n < spawn; ++n) spawnParticle((*pool_)[pool_->findFree()], position_, random);
    // After release both pointers are null, and advance then skips the writes.
    count_ = pool_->advance(dt, eye, positionData_.get(), colorData_.get());
}

void ParticleEmitter::release() {
    positionData_.reset();
    colorData_.reset();
}
