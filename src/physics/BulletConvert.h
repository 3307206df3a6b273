// Conversions between our GLM types and Bullet's, for the physics layer's own sources only.
#pragma once

#include "core/Math.h"
#include "physics/Geometry.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace physics {

inline btVector3 toBullet(const vec3& v) { return {v.x, v.y, v.z}; }
// The casts are required: where btScalar is float, list-initialisation rejects an implicit
// narrowing from double.
inline btVector3 toBullet(const dvec3& v)
{
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}
// Bullet's constructor takes w last, so the identity goes in as (0, 0, 0, 1).
inline btQuaternion toBullet(const quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(const Transform& t) { return btTransform(toBullet(t.rotation), toBullet(t.position)); }

inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Here w comes first, as glm's constructor expects; swapping the order would still compile but
// give a different rotation.
inline quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline Transform toGlm(const btTransform& t) { return {toGlm(t.getRotation()), toGlm(t.getOrigin())}; }

} // namespace physics
