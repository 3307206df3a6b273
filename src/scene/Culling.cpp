/*
 * Tests bounding spheres against a view frustum whose six normals point inward. createFrustum
 * builds the planes from the eye's axes, and isOnFrustum places a model-space sphere in the world
 * and requires it to pass every plane. The test errs towards drawing: a sphere just outside a
 * corner can still pass.
 */
#include "scene/Culling.h"

#include "scene/Model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lengths in double, as the frustum's numbers were tuned with.
vec3 normalised(const vec3& v) {
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (!(length > 0.0) || !std::isfinite(length)) return vec3(0.0f); // a plane that bounds nothing but points
    return vec3(float(v.x / length), float(v.y / length), float(v.z / length));
}

} // namespace

// distance reads the member normal, already unit length, so normal must stay declared before it.
Plane::Plane(const vec3& point, const vec3& n) : normal(normalised(n)), distance(glm::dot(normal, point)) {}

// A mesh without vertices gets center 0 and an infinite radius, so at a positive scale it is not
// culled.
Sphere::Sphere(const Model& model) {
    constexpr float big = std::numeric_limits<float>::max();
    vec3 lo(big), hi(-big);
    for (const Vertex& vertex : model.mesh.vertices) {
        lo = glm::min(lo, vertex.position);
        hi = glm::max(hi, vertex.position);
    }
    center = (lo + hi) * 0.5f;
    const vec3 extent = hi - lo;
    radius = float(std::sqrt(double(extent.x) * extent.x + double(extent.y) * extent.y + double(extent.z) * extent.z));
}

bool Sphere::isOnOrForwardPlane(const Plane& plane) const { return plane.getSignedDistanceToPlane(center) > -radius; }

bool Sphere::isOnFrustum(const Frustum& frustum, const mat4& modelMatrix, const vec3& boundsScale) const {
    const vec3 globalCenter = vec3(modelMatrix * vec4(center, 1.0f));
    const float maxScale = std::max(std::max(boundsScale.x, boundsScale.y), boundsScale.z);
    // The largest scale keeps a stretched model enclosed. A 2 x 2 x 1 box has radius 3; at scale 2
    // it is tested with 3 * 2 * 0.5 = 3.
    const Sphere global(globalCenter, radius * maxScale * 0.5f);
    return global.isOnOrForwardPlane(frustum.leftFace) && global.isOnOrForwardPlane(frustum.rightFace) &&
           global.isOnOrForwardPlane(frustum.farFace) && global.isOnOrForwardPlane(frustum.nearFace) &&
           global.isOnOrForwardPlane(frustum.topFace) && global.isOnOrForwardPlane(frustum.bottomFace);
}

Frustum createFrustum(const ViewAxes& eye, float aspect, float fovY, float zNear, float zFar) {
    const vec3 P = eye.position, F = eye.front, U = eye.up, Rt = eye.right;
    // Half the far plane's height: a 90 degree fovY and zFar 100 give 100.
    const float halfV = float(zFar * std::tan(double(fovY) * 0.5));
    const float halfH = halfV * aspect;
    const vec3 FF = zFar * F;
    Frustum frustum;
    frustum.nearFace = Plane(P + zNear * F, F);
    frustum.farFace = Plane(P + FF, -F);
    // The side planes all pass through the eye; the operand order of each cross product turns its
    // normal inward.
    frustum.rightFace = Plane(P, glm::cross(FF - Rt * halfH, U));
    frustum.leftFace = Plane(P, glm::cross(U, FF + Rt * halfH));
    frustum.topFace = Plane(P, glm::cross(Rt, FF - U * halfV));
    frustum.bottomFace = Plane(P, glm::cross(FF + U * halfV, Rt));
    return frustum;
}
