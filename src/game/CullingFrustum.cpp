/*
 * Hands the camera's position and stored axes to createFrustum, which takes its angle in radians,
 * while the camera keeps its fov in degrees.
 */
#include "game/CullingFrustum.h"

#include "game/Camera.h"

#include <numbers>

Frustum createFrustumFromCamera(const Camera& camera, float aspect, float fovY, float zNear, float zFar) {
    return createFrustum({camera.position, camera.front, camera.up, camera.right}, aspect, fovY, zNear, zFar);
}

Frustum cullingFrustum(const Camera& camera) {
    // A fov of 90 becomes about 1.571.
    const double degreesToRadians = std::numbers::pi / 180.0;
    return createFrustumFromCamera(camera, float(camera.aspect), float(camera.fov * degreesToRadians),
                                   float(camera.nearDistance), float(camera.farDistance));
}
