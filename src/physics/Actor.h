// One rigid actor: a Bullet body with one shape, owned by its World. The game holds plain
// pointers and tells actors apart by name, so the name lives here and Bullet's user pointer
// leads back to us.
#pragma once

#include "physics/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>

class btCollisionShape;
class btRigidBody;

namespace physics {

class World;

class Actor {
    struct Key {}; // only World makes actors

public:
    Actor(Key, World& world, std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btRigidBody> body,
          std::string name, bool dynamic, float mass);
    ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    const std::string& name() const { return name_; }
    bool isDynamic() const { return dynamic_; }
    bool isKinematic() const { return kinematic_; }

    Transform getGlobalPose() const;
    // Teleport. For kinematic bodies too: the move carries no velocity, so nothing gets hit
    // by it, and any pending kinematic target is dropped.
    void setGlobalPose(const Transform& pose, bool wake = true);

    // An ordinary force (not an impulse), used by the next step only. Ignored for statics and
    // kinematic bodies.
    void addForce(vec3 force, bool wake = true);
    // Where a kinematic body will be after the next step; it travels there with the velocity
    // that takes, so it shoves dynamic bodies on its way. Ignored unless kinematic.
    void setKinematicTarget(const Transform& target);

    void setKinematic(bool on);
    void setGravityEnabled(bool on);
    bool gravityEnabled() const { return gravityEnabled_; }

    // Mass only: the inertia stays as the density gave it, so a large stone set to the mass
    // of a small one still turns as sluggishly as its size. Kept while the body is kinematic.
    void setMass(float mass);
    float mass() const { return mass_; }

    // Damping as a rate per second: each step scales velocity by max(0, 1 - damping * dt).
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    float linearDamping() const { return linearDamping_; }
    float angularDamping() const { return angularDamping_; }

    void setAngularVelocity(vec3 radPerSecond, bool wake = true);
    void setLinearVelocity(vec3 unitsPerSecond, bool wake = true);
    vec3 linearVelocity() const;
    vec3 angularVelocity() const;
    bool isSleeping() const;
    // The contact coefficients as the body holds them: the square roots of its material's
    // dynamic friction and restitution (Bullet multiplies the two bodies' values).
    float friction() const;
    float restitution() const;

    // Removes the actor from its world and frees it; the pointer dangles afterwards.
    void release();

private:
    friend class World;

    void applyDamping(float stepSeconds);
    void applyMassProperties();
    void moveBodyTo(const Transform& pose);
    void addToWorld();
    void removeFromWorld();

    World* world_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    std::string name_;
    bool dynamic_;
    bool kinematic_ = false;
    bool gravityEnabled_ = true;
    float mass_;
    vec3 inertia_{0.0f}; // principal moments from the density at creation
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool hasTarget_ = false;
    Transform target_;
    std::size_t index_ = 0; // place in the world's list, for constant-time release
};

} // namespace physics
