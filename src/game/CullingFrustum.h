// The frustum culling tests against, taken from the camera.
#pragma once

#include "scene/Culling.h"

class Camera;

// fovY in radians. Uses the camera's position, front, up and right.
Frustum createFrustumFromCamera(const Camera& camera, float aspect, float fovY, float zNear, float zFar);

// What F8 culls against: the camera's own field of view, aspect and planes, so nothing that
// is on screen is left out.
Frustum cullingFrustum(const Camera& camera);
