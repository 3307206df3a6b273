// Plain value types that cross the physics layer's boundary: poses, surface materials and the
// three collision shapes the game builds its world from. No Bullet types leak out of here.
#pragma once

#include "core/Math.h"

namespace physics {

struct Transform {
    quat rotation{1, 0, 0, 0}; // glm's constructor order is (w, x, y, z)
    vec3 position{0.0f};
};

// Rotation in the upper-left 3x3, position in column 3, (0, 0, 0, 1) as the last row.
mat4 toMatrix(const Transform& pose);

struct Material {
    float staticFriction = 0.5f, dynamicFriction = 0.5f, restitution = 0.5f;
};

struct Geometry {
    enum class Type { Box, Sphere, Plane };
    Type type = Type::Box;
    vec3 halfExtents{0.0f};
    float radius = 0.0f;

    static Geometry box(vec3 halfExtents);
    static Geometry sphere(float radius);
    // The plane x = 0 with normal +x in actor space: a pose turned a quarter turn about z
    // makes it face +y. Infinite, so only static actors can have it.
    static Geometry plane();

    // Box and sphere volumes (what density turns into mass); 0 for the plane.
    float volume() const;
};

} // namespace physics
