/*
 * Turns yaw and pitch into an orthonormal set of axes, moves the eye along them and builds the
 * view and projection matrices. The axes are stored, not computed on demand: processMouse and turn
 * refresh them through updateVectors, and code that writes yaw or pitch directly must call it too.
 * Movement and the view matrix read whatever axes were last computed, so a turn has to come before
 * the walk it should steer.
 */
#include "game/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

Camera::Camera(double fov, double aspectRatio, double near, double far, bool freeCameraMode)
    : freeCamera(freeCameraMode), fov(fov), aspect(aspectRatio), nearDistance(near), farDistance(far)
{
    setAspect(aspectRatio);
    updateVectors();
}

void Camera::setAspect(double aspectRatio)
{
    aspect = aspectRatio;
    const double near = nearDistance;
    const double far = farDistance;
    // Half the vertical angle: a fov of 90 gives t = 1, so at aspect 2 the x scale is 0.5 and the
    // y scale 1.
    const double t = std::tan(fov * std::numbers::pi / 180.0 / 2.0);
    projection = mat4(0.0f);
    projection[0][0] = static_cast<float>(1.0 / (t * aspect));
    projection[1][1] = static_cast<float>(1.0 / t);
    projection[2][2] = static_cast<float>(-(far + near) / (far - near));
    // Maps the near plane to depth -1 and the far plane to 1 after the divide by w, which the -1
    // below sets to minus the view-space z.
    projection[2][3] = -1.0f;
    projection[3][2] = static_cast<float>(-(2.0 * far * near) / (far - near));
}

void Camera::updateVectors()
{
    const float toRadians = std::numbers::pi_v<float> / 180.0f;
    const float y = yaw * toRadians;
    const float p = pitch * toRadians;
    // Yaw -90 with pitch 0 gives (0, 0, -1), the default front.
    front = glm::normalize(vec3(std::cos(y) * std::cos(p), std::sin(p), std::sin(y) * std::cos(p)));
    right = glm::normalize(glm::cross(front, worldUp));
    up = glm::normalize(glm::cross(right, front));
}

void Camera::processMouse(float xoffset, float yoffset)
{
    yaw = mouseSensitivity * xoffset + yaw;
    // Wraps into 0 to 360, negatives included: -90 / 360 floors to -1, so -90 becomes 270.
    yaw = yaw - std::floor(yaw / 360.0f) * 360.0f;
    pitch = mouseSensitivity * yoffset + pitch;
    // At 90 degrees front would be parallel to worldUp, and normalizing their zero cross product
    // would give no valid right vector.
    if (pitch > 89.0f)
        pitch = 89.0f;
    if (pitch < -89.0f)
        pitch = -89.0f;
    updateVectors();
}

void Camera::turn(float yawDegrees, float pitchDegrees)
{
    yaw = yaw + yawDegrees;
    yaw = yaw - std::floor(yaw / 360.0f) * 360.0f;
    pitch = std::clamp(pitch + pitchDegrees, -89.0f, 89.0f);
    updateVectors();
}

vec3 Camera::moveAlong(vec2 walk, bool sprint, bool crouched, float deltaTime)
{
    float speed = sprint ? sprintSpeed : movementSpeed;
    if (crouched)
        speed *= 0.5f;
    const float velocity = speed * deltaTime;
    // front includes the pitch, so looking 60 degrees up or down halves the horizontal part of a
    // forward step.
    const vec3 displacement = front * (velocity * walk.y) + right * (velocity * walk.x);
    position += displacement;
    if (!freeCamera)
        position.y = 1.0f;
    // The displacement keeps its vertical part even when the eye was put back at height 1.
    return displacement;
}

vec3 Camera::move(CameraMovement direction, bool sprint, bool crouched, float deltaTime)
{
    float speed = sprint ? sprintSpeed : movementSpeed;
    if (crouched)
        speed *= 0.5f;
    const float velocity = speed * deltaTime;
    vec3 displacement(0.0f);
    switch (direction) {
    case FORWARD: displacement = front * velocity; break;
    case BACKWARD: displacement = -front * velocity; break;
    case LEFT: displacement = -right * velocity; break;
    case RIGHT: displacement = right * velocity; break;
    }
    position += displacement;
    if (!freeCamera)
        position.y = 1.0f;
    return displacement;
}

vec3 Camera::resetPosition()
{
    // Only the position changes; yaw, pitch and the axes stay.
    position = vec3(0.0f);
    return position;
}

mat4 Camera::getViewMatrix() const { return glm::lookAt(position, position + front, up); }

mat4 Camera::getViewProjectionMatrix() const { return projection * getViewMatrix(); }
