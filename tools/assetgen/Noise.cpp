/*
 * Builds repeating noise by hashing lattice cells whose indices are first wrapped to the period.
 * gradientNoise blends the contributions of a cell's four corners, fbm stacks it at doubling
 * frequencies, and cellNoise measures distances to one hashed point per cell. No state is kept, so
 * equal arguments give equal results.
 */
#include "Noise.h"

#include "Rng.h"

#include <cmath>

namespace assetgen {
namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 with period 4
// gives -1, then 3. The period must be positive.
int wrap(int i, int period) { return ((i % period) + period) % period; }

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float cornerDot(int ix, int iy, float dx, float dy, int period, std::uint32_t seed)
{
    const float angle = hashUnit(static_cast<std::uint32_t>(wrap(ix, period)),
                                 static_cast<std::uint32_t>(wrap(iy, period)), seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

} // namespace

float gradientNoise(float x, float y, int period, std::uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float n00 = cornerDot(ix, iy, fx, fy, period, seed);
    const float n10 = cornerDot(ix + 1, iy, fx - 1.0f, fy, period, seed);
    const float n01 = cornerDot(ix, iy + 1, fx, fy - 1.0f, period, seed);
    const float n11 = cornerDot(ix + 1, iy + 1, fx - 1.0f, fy - 1.0f, period, seed);
    const float u = fade(fx);
    const float v = fade(fy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    // Unit gradients peak near 0.707 at a cell's centre; the square root of 2 stretches that to
    // about 1.
    return (a + (b - a) * v) * 1.41421356f;
}

float fbm(float x, float y, int period, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * gradientNoise(x, y, period, seed + static_cast<std::uint32_t>(o) * 1013u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles along with the coordinates, so each octave still repeats over the same tile.
        period *= 2;
    }
    // Three octaves at gain 0.5 divide by 1.75; zero octaves would divide zero by zero.
    return sum / norm;
}

CellDistances cellNoise(float x, float y, int period, std::uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    CellDistances result{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const auto wx = static_cast<std::uint32_t>(wrap(cx, period));
            const auto wy = static_cast<std::uint32_t>(wrap(cy, period));
            // The hash takes the wrapped cell but the position keeps the unwrapped one, so
            // distances hold across the seam: with period 4, cell -1 borrows cell 3's offset yet
            // lies just left of 0.
            const float px = static_cast<float>(cx) + hashUnit(wx, wy, seed);
            const float py = static_cast<float>(cy) + hashUnit(wx, wy, seed ^ 0x5bd1e995u);
            const float d = std::hypot(px - x, py - y);
            if (d < result.nearest) {
                result.second = result.nearest;
                result.nearest = d;
                result.cellId = hash3(wx, wy, seed + 7u);
            } else if (d < result.second) {
                result.second = d;
            }
        }
    }
    return result;
}

} // namespace assetgen
