/*
 * Drives the player's capsule controller: walking, gravity, jumping and crouching. Every
 * displacement goes through moveBy, which overwrites collisionFlags, and the code after it reads
 * those flags to detect a ceiling or floor. rising, falling and velocityFactor carry a jump from
 * one gravity tick to the next. pushVector holds ten times the displacement for walking and
 * gravity moves, and is set before the move runs.
 */
#include "game/Player.h"

#include "core/Log.h"
#include "game/VerticalTicks.h"
#include "physics/World.h"

#include <cmath>

// The slope limit is stored as a cosine: 30 degrees becomes about 0.866.
Player::Player(physics::World& scene, physics::ControllerHitReport& report)
    : scene(&scene),
      slopeLimit(static_cast<float>(std::cos(30.0 * 3.14159265358979323846 / 180.0))),
      startPosition(0.0, static_cast<double>(standingHeight), 0.0)
{
    physics::CapsuleControllerDesc desc;
    desc.position = startPosition;
    desc.upDirection = upDirection;
    desc.slopeLimit = slopeLimit;
    desc.maxJumpHeight = jumpHeight;
    desc.contactOffset = contactOffset;
    desc.stepOffset = stepOffset;
    desc.reportCallback = &report;
    desc.material = physics::Material{0.1f, 0.1f, 0.1f};
    desc.radius = radius;
    desc.height = standingHeight;
    controller = std::make_unique<physics::CharacterController>(scene, desc);
}

Player::~Player() = default;

void Player::moveBy(vec3 displacement, float deltaTime, const physics::ControllerFilters& filters)
{
    collisionFlags = controller->move(displacement, MinDistance, deltaTime, filters);
}

void Player::move(vec3 displacement, float deltaTime, const physics::ControllerFilters& filters)
{
    pushVector = displacement * 10.0f;
    moveBy(displacement, deltaTime, filters);
}

// A frame runs the ticks of 1/60 s its time holds (VerticalTicks.h); at 60 frames a second it is
// one move per frame, exactly as the rule has always been written.
void Player::applyGravity(float deltaTime)
{
    const VerticalTicks ticks = verticalTicksFor(deltaTime);
    for (int i = 0; i < ticks.substeps; ++i)
        applyGravityTick(ticks.substepSeconds, ticks.ticksPerSubstep);
}

// seconds scales the distance moved and tickShare the change in velocityFactor, so a split tick
// must shrink both. Rising negates gravity and falling uses it as it is, so gravity has to be
// negative.
void Player::applyGravityTick(float seconds, float tickShare)
{
    lastY = controller->getPosition().y;
    pushVector.x = 0.0f;
    pushVector.z = 0.0f;
    if (rising || falling)
        airSeconds += seconds;
    if (rising) {
        const float dy = -gravity * velocityFactor * seconds;
        pushVector.y = dy * 10.0f;
        moveBy(vec3(0.0f, dy, 0.0f), seconds);
        // The factor stops shrinking once it is under 0.3, which leaves the apex or a ceiling to
        // end the climb.
        if (velocityFactor >= 0.3f)
            velocityFactor -= velocityStep * tickShare;
        // lastY is the height before this tick's move, so the climb ends one tick after crossing
        // the apex: with an apex of 3.0, a move from 2.95 to 3.05 still counts as rising.
        if (lastY > jumpApexY || (collisionFlags & physics::CollisionUp)) {
            rising = false;
            falling = true;
            velocityFactor = 0.0f;
        }
    } else {
        // This branch also runs while standing. Walking off an edge therefore starts a drop
        // although falling is not set, and airSeconds does not count it.
        const float dy = gravity * velocityFactor * seconds;
        pushVector.y = dy * 10.0f;
        moveBy(vec3(0.0f, dy, 0.0f), seconds);
        if (velocityFactor >= 0.0f)
            velocityFactor += velocityStep * tickShare;
        // Each contact with the floor zeroes the factor, so speed cannot build up while the player
        // stands.
        if (collisionFlags & physics::CollisionDown) {
            falling = false;
            velocityFactor = 0.0f;
        }
    }
}

void Player::jump(float deltaTime)
{
    // Blocking jumps in mid-air keeps jumpApexY from being raised during a climb.
    if (rising || falling || crouched)
        return;
    velocityFactor = 1.0f;
    jumpApexY = static_cast<float>(controller->getPosition().y + jumpHeight);
    // A short probe downwards: only a player standing on something may jump.
    pushVector = vec3(0.0f, -1.0f, 0.0f);
    // The probe is a real move, so it can lower the player by up to 0.1; its purpose is to refresh
    // collisionFlags for the test below.
    moveBy(vec3(0.0f, -0.1f, 0.0f), deltaTime);
    if (collisionFlags & physics::CollisionDown) {
        core::printLine("Jumping");
        rising = true;
        falling = false;
        airSeconds = 0.0;
    }
}

// Standing up under something would push the head into it, so the player stays crouched
// then; one toggle is one change at most, and it always returns.
void Player::toggleCrouch()
{
    if (crouched) {
        // The three tests cover a contact above now, one in the last move, and room for the full
        // standing height.
        if (controller->touchesAbove() || (collisionFlags & physics::CollisionUp) || !controller->fitsHeight(standingHeight))
            return;
        controller->resize(standingHeight);
        crouched = false;
    } else {
        controller->resize(crouchHeight);
        crouched = true;
    }
}

void Player::reset()
{
    if (controller)
        controller->setPosition(startPosition);
}

// Afterwards reset does nothing, but moving, gravity, jumping and crouching use the controller
// unchecked and must not be called.
void Player::release() { controller.reset(); }
