// What the physics tests share: the game's fixed step and a pose with no rotation.
#pragma once

#include "physics/World.h"

namespace physics {

inline constexpr float Step = 1.0f / 60.0f;

inline Transform at(vec3 position) { return {quat(1, 0, 0, 0), position}; }

} // namespace physics
