/*
 * Keeps a fixed array of particles that are reused instead of allocated. An emitter asks for a
 * free entry, fills it through spawnParticle, then calls advance, which moves the live ones, packs
 * them into the caller's arrays and sorts the pool.
 */
#include "game/ParticlePool.h"

#include <algorithm>

// Nothing is reserved here: an entry stays free until its life is set, so fill each result before
// calling again, or the same index comes back.
int ParticlePool::findFree() {
    for (int i = lastUsed_; i < MaxParticles; ++i) {
        if (particles_[i].life < 0.0f) {
            lastUsed_ = i;
            return i;
        }
    }
    for (int i = 0; i < lastUsed_; ++i) {
        if (particles_[i].life < 0.0f) {
            lastUsed_ = i;
            return i;
        }
    }
    return 0; // all busy: entry 0 is overwritten
}

void ParticlePool::freeAll() {
    for (Particle& p : particles_) {
        p.life = -1.0f;
        // Squared distances are never negative, so -1 sorts a freed entry behind all live ones.
        p.cameraDistance = -1.0f;
    }
}

int particlesToSpawn(float spawnRate, float dt) {
    const int byFrame = static_cast<int>(spawnRate * dt);
    // The cap stops a long frame from flooding the pool: at rate 5950 a dt of 0.1 would allow 595
    // particles, but 5950 * 0.016 limits it to 95.
    const int capped = static_cast<int>(spawnRate * 0.016);
    return std::max(0, std::min(byFrame, capped));
}

void spawnParticle(Particle& p, const vec3& position, core::Random& random) {
    p.life = 5.0f;
    p.position = position;
    auto unit = [&random] { return static_cast<float>(random.next() % 2000 - 1000) / 1000.0f; };
    const float ux = unit();
    const float uy = unit();
    const float uz = unit();
    p.speed = vec3(ux * 0.7f, uy * 0.7f + 4.0f, uz * 0.7f);
    // For non-negative draws the sums peak at 176 + 79 = 255 and, for blue, 236 + 19 = 255, so the
    // byte casts do not wrap.
    p.r = static_cast<std::uint8_t>(176 + random.next() % 80);
    p.g = static_cast<std::uint8_t>(176 + random.next() % 80);
    p.b = static_cast<std::uint8_t>(236 + random.next() % 20);
    p.a = static_cast<std::uint8_t>((random.next() % 256) / 3);
    p.size = static_cast<float>(random.next() % 1000) / 10000.0f + 0.01f;
}

int ParticlePool::advance(float dt, const vec3& eye, float* positionData, std::uint8_t* colorData) {
    int count = 0;
    for (Particle& p : particles_) {
        if (p.life <= 0.0f) continue;
        p.life -= dt;
        if (p.life > 0.0f) {
            p.speed += vec3(0.0f, -9.81f, 0.0f) * dt * 0.5f;
            p.position += p.speed * dt;
            const vec3 toEye = p.position - eye;
            p.cameraDistance = glm::dot(toEye, toEye);
            if (positionData != nullptr) {
                // Indexing by count rather than by pool position packs the survivors without gaps.
                float* at = positionData + 4 * count;
                at[0] = p.position.x;
                at[1] = p.position.y;
                at[2] = p.position.z;
                at[3] = p.size;
            }
            if (colorData != nullptr) {
                std::uint8_t* at = colorData + 4 * count;
                at[0] = p.r;
                at[1] = p.g;
                at[2] = p.b;
                at[3] = p.a;
            }
            ++count;
        } else {
            p.cameraDistance = -1.0f;
        }
    }
    // Sorting moves particles to other indices, so an index from findFree is good only until this
    // point. The arrays are already written, so the new order shows in the next advance.
    std::sort(particles_.begin(), particles_.end());
    return count;
}
