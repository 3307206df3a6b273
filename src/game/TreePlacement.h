// Where the forest stands: trees at least 3.0 apart on the level's grid, each turned about
// its own vertical axis, then stretched, then moved into place.
#pragma once

#include "core/Math.h"
#include "game/SpawnArea.h"

#include <vector>

struct TreeLayout {
    std::vector<vec3> positions;        // placement order, y = -1
    std::vector<mat4> instanceMatrices; // translation x scale x rotation
    std::vector<mat3> normalMatrices;
};

inline constexpr float MinTreeDistance = 3.0f;

// Draws from the game's sequence in the level's fixed order. Every tree after the first
// throws its first candidate away and redraws until a spot is free; with too many trees for
// the area that never ends.
TreeLayout placeTrees(const SpawnArea& area, int treeCount, core::Random& random);

// True when (x, z) lies closer than MinTreeDistance to one of the trees.
bool crowded(float x, float z, const std::vector<vec3>& trees);
