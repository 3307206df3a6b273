// The one pool of particles shared by every burst emitter in the program. Main thread only.
#pragma once

#include "core/Math.h"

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

extern std::array<Particle, MaxParticles> particlePool;
// Where the search for a free entry starts.
extern int lastUsedParticle;

// Index of a free entry, searching from lastUsedParticle and wrapping; 0 when none is free.
int findFreeParticle();

// Ends every particle: what constructing an emitter does.
void freeAllParticles();

// How many particles an emitter spawns this update: 0.016 s worth at most, whatever dt is.
int particlesToSpawn(float spawnRate, float dt);

// A new particle at position, with its speed, colour and size drawn from core::rand() in the
// order x, y, z, r, g, b, a, size.
void spawnParticle(Particle& particle, const vec3& position);

// Ages and moves every live particle of the pool, writes the survivors' (position, size) and
// colour into the arrays (4 entries each, when given), then sorts the pool far to near.
// Returns how many were written.
int advanceParticles(float dt, const vec3& eye, float* positionData, std::uint8_t* colorData);
