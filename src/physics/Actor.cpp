/*
 * Wraps one Bullet rigid body and keeps beside it the settings Bullet would lose or stores in
 * another form: mass, inertia, gravity switch and damping rates. A dynamic actor can be turned
 * kinematic and back, and those kept values rebuild the body on return. Forces and velocities act
 * only while it is dynamic and not kinematic; targets are accepted only while it is kinematic.
 * Poses can be set in either state, and a jump cancels a waiting target.
 */
#include "physics/Actor.h"

#include "physics/BulletConvert.h"
#include "physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

namespace {

// The game's damping rates scale velocity by (1 - rate * dt) each step; Bullet scales it by
// (1 - d)^dt and clamps d to [0, 1]. This d gives the same factor at the world's step length.
btScalar bulletDamping(float rate, float stepSeconds)
{
    if (rate <= 0.0f || stepSeconds <= 0.0f)
        return 0.0f;
    // With rate 1 and a step of 0.5 s, keep is 0.5 and the result is 1 - 0.5^2 = 0.75; Bullet then
    // scales by 0.25^0.5 = 0.5 a step, as wanted. A rate too high for the step stops at 0 and does
    // not reverse the velocity.
    const float keep = std::max(0.0f, 1.0f - rate * stepSeconds);
    return 1.0f - std::pow(keep, 1.0f / stepSeconds);
}

} // namespace

Actor::Actor(Key, World& world, std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btRigidBody> body,
             std::string name, bool dynamic, float mass)
    : world_(&world), shape_(std::move(shape)), body_(std::move(body)), name_(std::move(name)), dynamic_(dynamic),
      mass_(mass)
{
    // Kept because setKinematic zeroes the body's own inertia, and applyMassProperties needs this
    // value to restore it.
    if (dynamic_)
        inertia_ = toGlm(body_->getLocalInertia());
}

Actor::~Actor() = default;

Transform Actor::getGlobalPose() const { return toGlm(body_->getWorldTransform()); }

void Actor::setGlobalPose(const Transform& pose, bool wake)
{
    moveBodyTo(pose);
    if (wake && dynamic_)
        body_->activate(true);
}

void Actor::moveBodyTo(const Transform& pose)
{
    const btTransform t = toBullet(pose);
    body_->setWorldTransform(t);
    // With the interpolation transform at the same place a kinematic body derives no velocity
    // from the jump.
    body_->setInterpolationWorldTransform(t);
    // A target set before the jump must not pull the body away from its new place.
    hasTarget_ = false;
    if (kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    // Refreshes the broadphase box at once, so that queries made before the next step find the
    // body where it now is.
    world_->dynamics().updateSingleAabb(body_.get());
}

void Actor::addForce(vec3 force, bool wake)
{
    if (!dynamic_ || kinematic_)
        return;
    if (wake)
        body_->activate(true);
    body_->applyCentralForce(toBullet(force));
}

void Actor::setKinematicTarget(const Transform& target)
{
    if (!kinematic_)
        return;
    // Only recorded here: the body itself does not move during this call, and a later target
    // replaces an earlier one.
    target_ = target;
    hasTarget_ = true;
}

void Actor::setKinematic(bool on)
{
    if (!dynamic_ || on == kinematic_)
        return;
    // Bullet files bodies into collision groups by kind when they are added, so a body that
    // changes kind goes out and back in.
    removeFromWorld();
    kinematic_ = on;
    hasTarget_ = false;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    if (on) {
        // Bullet takes zero mass as immovable. The real mass stays in mass_ for the way back.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        // A still kinematic body would otherwise fall asleep and ignore later targets.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Has to come before addToWorld: a nonzero mass also clears the static flag that zero mass
        // had set, so Bullet files the body as dynamic again.
        applyMassProperties();
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    addToWorld();
}

void Actor::setGravityEnabled(bool on)
{
    gravityEnabled_ = on;
    if (!dynamic_)
        return;
    if (on) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(toBullet(world_->gravity()));
    } else {
        // The flag stops Bullet from applying the world's gravity when the body is added again;
        // clearing the current gravity takes effect right away.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Actor::setMass(float mass)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative masses.
    if (!dynamic_ || !(mass > 0.0f))
        return;
    mass_ = mass;
    // While kinematic the new mass is only remembered; setKinematic(false) applies it.
    if (!kinematic_)
        applyMassProperties();
}

void Actor::applyMassProperties()
{
    body_->setMassProps(mass_, toBullet(inertia_));
    // The world-space inertia is derived from the local one, so it has to be recomputed after the
    // mass properties change.
    body_->updateInertiaTensor();
    body_->setGravity(gravityEnabled_ ? toBullet(world_->gravity()) : btVector3(0, 0, 0));
}

void Actor::setLinearDamping(float damping)
{
    linearDamping_ = std::max(0.0f, damping);
    // The plain rate is stored, since Bullet's value depends on the step length and must be worked
    // out again whenever that changes.
    applyDamping(world_->dampingStep());
}

void Actor::setAngularDamping(float damping)
{
    angularDamping_ = std::max(0.0f, damping);
    applyDamping(world_->dampingStep());
}

void Actor::applyDamping(float stepSeconds)
{
    if (dynamic_)
        body_->setDamping(bulletDamping(linearDamping_, stepSeconds), bulletDamping(angularDamping_, stepSeconds));
}

void Actor::setAngularVelocity(vec3 radPerSecond, bool wake)
{
    if (!dynamic_ || kinematic_)
        return;
    body_->setAngularVelocity(toBullet(radPerSecond));
    // Without wake, a sleeping body holds the new velocity but does not turn until something wakes
    // it.
    if (wake)
        body_->activate(true);
}

void Actor::setLinearVelocity(vec3 unitsPerSecond, bool wake)
{
    if (!dynamic_ || kinematic_)
        return;
    body_->setLinearVelocity(toBullet(unitsPerSecond));
    if (wake)
        body_->activate(true);
}

vec3 Actor::linearVelocity() const { return toGlm(body_->getLinearVelocity()); }

vec3 Actor::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }

// A body switched by setKinematic(true) has deactivation disabled, so it does not count as
// sleeping even when still.
bool Actor::isSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

float Actor::friction() const { return static_cast<float>(body_->getFriction()); }

float Actor::restitution() const { return static_cast<float>(body_->getRestitution()); }

void Actor::release() { world_->release(this); }

void Actor::addToWorld()
{
    world_->dynamics().addRigidBody(body_.get());
    // Must follow the add, because addRigidBody can give a dynamic body the world's gravity.
    if (dynamic_ && !kinematic_ && !gravityEnabled_)
        body_->setGravity(btVector3(0, 0, 0));
}

void Actor::removeFromWorld() { world_->dynamics().removeRigidBody(body_.get()); }

} // namespace physics
