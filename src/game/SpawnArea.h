// Random places in the level: every coordinate is a whole number minus half the range, so
// with the default level size objects stand on the half grid -66.5 ... 65.5.
#pragma once

#include "core/Random.h"

struct SpawnArea {
    float range; // 1.9 times the level's half size
    int cells;
    float half;

    explicit SpawnArea(float levelSize)
        : range(static_cast<float>(levelSize * 1.9)), cells(static_cast<int>(range)), half(static_cast<float>(range * 0.5))
    {
    }

    // One draw from the given sequence.
    float randomCoordinate(core::Random& random) const { return static_cast<float>(random.next() % cells) - half; }
};
