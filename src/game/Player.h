// The player: a kinematic capsule moved by the character controller, with its own jump and
// gravity (the world's gravity does not act on a kinematic body) and a crouch.
#pragma once

#include "core/Math.h"
#include "physics/CharacterController.h"

#include <cstdint>
#include <memory>

namespace physics {
class World;
}

class Player {
public:
    // What the capsule touches while it moves is reported to report.
    Player(physics::World& scene, physics::ControllerHitReport& report);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool crouched = false;
    physics::World* scene;
    std::unique_ptr<physics::CharacterController> controller;
    std::uint8_t collisionFlags = 0;
    bool rising = false;
    bool falling = true; // so the player drops onto the ground at start
    float gravity = -11.0f;
    float velocityStep = 0.04f; // per tick of 1/60 s (game/VerticalTicks.h), whatever the frame rate
    float velocityFactor = 1.0f;
    float jumpHeight = 2.5f;
    float jumpApexY = 2.5f;
    float standingHeight = 1.6f;
    float crouchHeight = 0.05f;
    float radius = 0.8f;
    double lastY = 0.0;
    float slopeLimit;
    vec3 upDirection{0.0f, 1.0f, 0.0f};
    float stepOffset = 0.01f;
    float contactOffset = 0.001f;
    dvec3 startPosition;
    // Ten times the latest displacement: the push a stone gets when walked into.
    vec3 pushVector{0.0f};
    // Game time the latest jump spent rising and falling, to the tick it landed in.
    double airSeconds = 0.0;

    static constexpr float MinDistance = 0.001f;

    void move(vec3 displacement, float deltaTime, const physics::ControllerFilters& filters = {});
    void applyGravity(float deltaTime);
    void jump(float deltaTime);
    void toggleCrouch();
    // Back to the start of a game: the capsule's place.
    void reset();
    // Takes the capsule out of the world; the player moves no more.
    void release();

private:
    // One tick (or, above 60 frames a second, the share tickShare of one) of seconds.
    void applyGravityTick(float seconds, float tickShare);
    void moveBy(vec3 displacement, float deltaTime, const physics::ControllerFilters& filters = {});
};
