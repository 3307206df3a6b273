// One physics world: a single-threaded Bullet world stepped in fixed steps on the caller's
// thread (the Debian Bullet build is not thread-safe, so there are no worker threads). It
// owns every actor and frees them, then Bullet itself, when it goes away. Every call must
// come from the thread that steps it.
#pragma once

#include "physics/Actor.h"
#include "physics/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class btDiscreteDynamicsWorld;

namespace physics {

class CharacterController;

class World {
public:
    explicit World(vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Throws std::invalid_argument for a shape of no size.
    Actor* createStatic(const Transform& pose, const Geometry& g, const Material& m, std::string name);
    // Mass is density times volume. Throws std::invalid_argument for a plane, a shape of no
    // size or a density that is not positive.
    Actor* createDynamic(const Transform& pose, const Geometry& g, const Material& m, float density,
                         std::string name);

    // Exactly one step of the given length (none for a length that is not positive); kinematic
    // targets set since the last step are reached by the end of it.
    void step(float seconds);
    std::size_t actorCount() const { return actors_.size(); }
    vec3 gravity() const { return gravity_; }

    // Every collision shape (actors and controllers) as coloured line segments, for the
    // debug overlay. Appends to out.
    struct DebugLine {
        vec3 from, to, color;
    };
    // Reads the world only: the engine needs its drawer set for the walk, and it is unset after.
    void collectDebugLines(std::vector<DebugLine>& out) const;

private:
    friend class Actor;
    friend class CharacterController;

    struct Bullet;
    Actor* adopt(std::unique_ptr<Actor> actor);
    void release(Actor* actor);
    void attach(CharacterController* controller);
    void detach(CharacterController* controller);
    btDiscreteDynamicsWorld& dynamics();
    float dampingStep() const { return dampingStep_; }

    vec3 gravity_;
    float dampingStep_ = 1.0f / 60.0f; // the step damping rates are converted for
    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<CharacterController*> controllers_;
};

} // namespace physics
