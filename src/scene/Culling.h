// Bounding spheres and the view frustum: objects whose sphere lies wholly outside the camera's
// frustum are skipped when culling is on (F8).
#pragma once

#include "core/Math.h"

class Model;

struct Plane {
    vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // The plane through point, facing along normal (normalised here).
    Plane(const vec3& point, const vec3& normal);

    // Positive in front of the plane, which is the inside of the frustum.
    float getSignedDistanceToPlane(const vec3& point) const { return glm::dot(normal, point) - distance; }
};

// Every normal points into the frustum.
struct Frustum {
    Plane topFace;
    Plane bottomFace;
    Plane rightFace;
    Plane leftFace;
    Plane farFace;
    Plane nearFace;
};

class BoundingVolume {
public:
    virtual ~BoundingVolume() = default;
    // The volume placed by modelMatrix and grown by the largest of boundsScale.
    virtual bool isOnFrustum(const Frustum& frustum, const mat4& modelMatrix, const vec3& boundsScale) const = 0;
    virtual bool isOnOrForwardPlane(const Plane& plane) const = 0;

protected:
    BoundingVolume() = default;
    BoundingVolume(const BoundingVolume&) = default;
    BoundingVolume& operator=(const BoundingVolume&) = default;
};

class Sphere : public BoundingVolume {
public:
    vec3 center{0.0f};
    // The full diagonal of the model's bounding box; the frustum test halves it.
    float radius = 0.0f;

    Sphere(const vec3& center, float radius) : center(center), radius(radius) {}
    explicit Sphere(const Model& model);

    bool isOnFrustum(const Frustum& frustum, const mat4& modelMatrix, const vec3& boundsScale) const override;
    bool isOnOrForwardPlane(const Plane& plane) const override;
};

// Where the eye stands and its unit axes.
struct ViewAxes {
    vec3 position;
    vec3 front;
    vec3 up;
    vec3 right;
};

// fovY in radians.
Frustum createFrustum(const ViewAxes& eye, float aspect, float fovY, float zNear, float zFar);
