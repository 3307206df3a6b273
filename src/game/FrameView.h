// What one frame shows, as the game describes it after its update: the only thing the
// renderer reads of the game. Pointers are views into the game's level and world, valid until
// the game's next update.
#pragma once

#include "core/Math.h"
#include "scene/HudState.h"
#include "scene/Lights.h"

#include <vector>

class GameObject;
class Model;
class ParticleEmitter;
namespace physics {
class World;
}

struct CameraView {
    mat4 view{1.0f};
    mat4 viewProjection{1.0f};
    vec3 eye{0.0f};
    vec3 front{0.0f, 0.0f, -1.0f};
    bool freeCamera = false;
};

struct FrameView {
    CameraView camera;
    SceneLights lights;
    bool fogActive = true;
    // Every model of the level, so that each is on the GPU before its first draw is due.
    std::vector<const Model*> models;
    // What to draw, in the level's order (with F8, only what the camera can see).
    std::vector<const GameObject*> objects;
    std::vector<const ParticleEmitter*> particleEmitters;
    HudState hud;
    // F9: the world whose collision shapes are drawn over the scene; null when off.
    const physics::World* debugWorld = nullptr;
};
