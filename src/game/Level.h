// Everything one level build creates: the models, the objects placed with them, the bursts of
// particles, and the lists the frame walks. A reset releases the actors, then drops the whole
// level at once; no timer thread ever holds pointers into it. Models go last: objects point
// at them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class GameObject;
class Model;
class ParticleEmitter;
namespace physics {
class Actor;
}

struct Level {
    std::vector<std::unique_ptr<Model>> ownedModels;
    std::vector<std::unique_ptr<GameObject>> ownedObjects;
    std::vector<std::unique_ptr<ParticleEmitter>> ownedParticleEmitters;

    std::vector<GameObject*> objects;   // in the world and drawn, in the order they were added
    std::vector<GameObject*> treeBoxes; // the trees' collision boxes; the forest draws itself
    std::vector<ParticleEmitter*> particleEmitters;
    physics::Actor* groundPlane = nullptr; // the catch plane under the ground

    std::vector<GameObject*> ghosts; // built with the level, handed to the spawn hand-over one by one
    std::size_t ghostsAdded = 0;     // how many of them are in the world; the next one is next in line

    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level();
    Level(Level&&) noexcept;
    Level& operator=(Level&&) noexcept;
};
