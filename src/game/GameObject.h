// One thing in the world: a model to draw tied to one named physics actor that gives it its
// place. Game::addObject makes the actor; the level owns the object and its model.
#pragma once

#include "core/Math.h"
#include "physics/Geometry.h"
#include "scene/Culling.h"

#include <atomic>
#include <optional>

class Model;
namespace physics {
class Actor;
}

// What every object sees of its game in one frame, taken once at the top of the update so that
// all ghosts agree on it.
struct ObjectFrame {
    dvec3 playerPosition{0.0};
    int ghostCount = 0;       // ghosts spawned so far
    bool ghostsFrozen = false; // the backpack's freeze runs
    // The one near-player teleport's permission, spent by the first ghost that qualifies.
    std::atomic<bool>* ghostTeleportArmed = nullptr;
};

class GameObject {
public:
    GameObject();
    // Builds the bounding sphere from the model's mesh.
    explicit GameObject(Model* model);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    float speed = 4.0f; // ghosts only
    physics::Material material{};
    bool hasMaterial = false; // false: Game::addObject gives it the game's default material
    physics::Transform pose{};
    physics::Actor* staticActor = nullptr;
    physics::Actor* dynamicActor = nullptr;
    Model* model = nullptr; // not owned
    vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    vec3 boundsScale{1.0f, 1.0f, 1.0f};
    std::optional<Sphere> boundingVolume;

    // The ghost chase and the item display tweaks, then the model matrix from the actor.
    void update(float deltaTime, const ObjectFrame& frame);
    // Releases the actor (removing it from the world) and forgets it.
    void releaseActor();
    bool isOnFrustum(const Frustum& frustum) const;

    // Objects alive in the process: a level that is not freed at reset shows up here.
    static int liveCount() { return live_.load(); }

private:
    static inline std::atomic<int> live_{0};
};
