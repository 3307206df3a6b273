// One frame of a ghost drifting towards the player: pure arithmetic, so it can be checked
// without a world.
#pragma once

#include "core/Math.h"

struct GhostChase {
    vec3 toAim{0.0f};     // from the ghost to its aim point, 2.2 below the player's centre
    float distance = 0.0f;
    vec3 step{0.0f};      // this frame's movement
    float angle = 0.0f;   // turn about the vertical axis that faces the player
};

// Ghosts aim near the player's feet. They climb at full speed but sink at no more than 0.3
// of it, so they rise out of the ground rather than dive into it. A ghost already at its aim
// point stays put and keeps its default facing.
GhostChase chaseStep(vec3 ghost, dvec3 player, float speed, float deltaTime);

// Where the one-off near-player teleport throws a ghost: to the far side of the player,
// 1.1 times as far out from the origin, at ground height.
vec3 teleportPosition(vec3 toAim, dvec3 player);
