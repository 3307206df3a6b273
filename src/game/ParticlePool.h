// The pool of particles every burst of one game shares: a new burst ends the earlier ones'
// particles, and the pool lives on across levels. Main thread only.
#pragma once

#include "core/Math.h"
#include "core/Random.h"

#include <array>
#include <cstdint>

struct Particle {
    vec3 position{0.0f};
    vec3 speed{0.0f};
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float size = 0.0f;
    float life = -1.0f;          // below 0: free
    float cameraDistance = -1.0f; // squared; -1 when free or dead

    // Far particles first, so blending draws back to front; free ones (-1) last.
    bool operator<(const Particle& that) const { return cameraDistance > that.cameraDistance; }
};

inline constexpr int MaxParticles = 600;

class ParticlePool {
public:
    // Index of a free entry, searching from the last one used and wrapping; 0 when none is free.
    int findFree();
    // Ends every particle: what starting a burst does.
    void freeAll();
    // Ages and moves every live particle, writes the survivors' (position, size) and colour
    // into the arrays (4 entries each, when given), then sorts the pool far to near.
    // Returns how many were written.
    int advance(float dt, const vec3& eye, float* positionData, std::uint8_t* colorData);

    Particle& operator[](int index) { return particles_[static_cast<std::size_t>(index)]; }
    const std::array<Particle, MaxParticles>& particles() const { return particles_; }
    int lastUsed() const { return lastUsed_; }

private:
    std::array<Particle, MaxParticles> particles_{};
    int lastUsed_ = 0; // where the search for a free entry starts
};

// How many particles an emitter spawns this update: 0.016 s worth at most, whatever dt is.
int particlesToSpawn(float spawnRate, float dt);

// A new particle at position, with its speed, colour and size drawn from random in the
// order x, y, z, r, g, b, a, size.
void spawnParticle(Particle& particle, const vec3& position, core::Random& random);
