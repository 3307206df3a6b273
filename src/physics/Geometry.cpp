/*
 * Builds the shape values and derives matrices and volumes from them; sizes are stored as given,
 * unchecked.
 */
#include "physics/Geometry.h"

#include <glm/gtc/constants.hpp>

namespace physics {

mat4 toMatrix(const Transform& pose)
{
    mat4 m = glm::mat4_cast(pose.rotation);
    // Column 3 is still (0, 0, 0, 1) after the cast, so the translation can simply replace it.
    m[3] = vec4(pose.position, 1.0f);
    return m;
}

Geometry Geometry::box(vec3 halfExtents)
{
    Geometry g;
    g.type = Type::Box;
    g.halfExtents = halfExtents;
    return g;
}

Geometry Geometry::sphere(float radius)
{
    Geometry g;
    g.type = Type::Sphere;
    g.radius = radius;
    return g;
}

Geometry Geometry::plane()
{
    Geometry g;
    g.type = Type::Plane;
    return g;
}

float Geometry::volume() const
{
    switch (type) {
    // Each side is twice its half extent, hence 8: half extents (1, 2, 3) give 48.
    case Type::Box: return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    case Type::Sphere: return 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
    case Type::Plane: return 0.0f;
    }
    return 0.0f;
}

} // namespace physics
