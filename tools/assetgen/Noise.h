#pragma once
// Tileable noise for textures. Coordinates are in lattice cells; `period` is how many cells
// make one tile, so a texture that samples [0, period) in both axes wraps without a seam.
#include <cstdint>

namespace assetgen {

// Gradient noise in about [-1, 1].
float gradientNoise(float x, float y, int period, std::uint32_t seed);

// Sum of `octaves` layers of gradient noise, each twice the frequency and `gain` times the
// amplitude of the last; normalised to about [-1, 1].
float fbm(float x, float y, int period, int octaves, std::uint32_t seed, float gain = 0.5f);

// Distances to the nearest and second-nearest feature point (one per cell), in cell units.
struct CellDistances {
    float nearest;
    float second;
    std::uint32_t cellId; // identifies the nearest cell, for per-cell colours
};
CellDistances cellNoise(float x, float y, int period, std::uint32_t seed);

} // namespace assetgen
