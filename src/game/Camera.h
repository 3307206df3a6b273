// The eye of the player: position, yaw and pitch from the mouse, and a fixed projection.
// In game mode the position is overwritten every frame by the player's capsule.
#pragma once

#include "core/Math.h"

enum CameraMovement { FORWARD = 0, BACKWARD = 1, LEFT = 2, RIGHT = 3 };

class Camera {
public:
    Camera(double fov, double aspect, double near, double far, bool freeCamera);

    bool freeCamera;
    double fov; // vertical, degrees
    double aspect;
    double nearDistance;
    double farDistance;
    vec3 position{0.0f, 1.0f, 7.0f};
    vec3 front{0.0f, 0.0f, -1.0f};
    vec3 up{0.0f, 1.0f, 0.0f};
    vec3 right{1.0f, 0.0f, 0.0f};
    vec3 worldUp{0.0f, 1.0f, 0.0f};
    mat4 projection{1.0f};
    float yaw = -90.0f;
    float pitch = 0.0f;
    float movementSpeed = 3.0f;
    float sprintSpeed = 7.0f;
    float mouseSensitivity = 0.1f;

    // The window may not be the size the settings asked for (fullscreen takes the monitor's):
    // the picture keeps its proportions when the aspect follows the framebuffer.
    void setAspect(double aspectRatio);

    vec3 move(CameraMovement direction, bool sprint, bool crouched, float deltaTime);
    // A walk in any direction: walk.y forward, walk.x to the right, at the keys' speed times its
    // length; (0, 1) moves exactly as move(FORWARD, ...) does.
    vec3 moveAlong(vec2 walk, bool sprint, bool crouched, float deltaTime);
    void processMouse(float xoffset, float yoffset);
    // Turns by degrees (yaw to the right, pitch up), the pitch held within the mouse's limits.
    void turn(float yawDegrees, float pitchDegrees);
    void updateVectors();
    vec3 getPosition() const { return position; }
    void setPosition(vec3 p) { position = p; }
    vec3 resetPosition();
    mat4 getViewMatrix() const;
    mat4 getViewProjectionMatrix() const;
};
