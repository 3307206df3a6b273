// What one frame shows, as the game describes it after its update: the only thing the
// renderer reads. Everything is a value copied out of the game, except the models, which are
// scene data the renderer keys its GPU copies by (Model::id); they must outlive the frame.
#pragma once

#include "core/Math.h"
#include "scene/Culling.h"
#include "scene/HudState.h"
#include "scene/MenuView.h"
#include "scene/Lights.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class Model;

struct CameraView {
    mat4 view{1.0f};
    mat4 viewProjection{1.0f};
    vec3 eye{0.0f};
    vec3 front{0.0f, 0.0f, -1.0f};
    bool freeCamera = false;
};

// One object to draw: its model, where it stands this frame and the sphere it is culled by.
struct DrawnObject {
    const Model* model = nullptr;
    mat4 modelMatrix{1.0f};
    // In the model's own space; placed by modelMatrix. None: always drawn.
    std::optional<Sphere> bounds;
};

// The live specks of one burst, far to near so that blending draws back to front.
struct ParticleBurst {
    std::vector<float> positions;     // x, y, z, size per speck
    std::vector<std::uint8_t> colors; // r, g, b, a per speck

    int count() const { return static_cast<int>(std::min(positions.size(), colors.size()) / 4); }
};

// One segment of a collision shape's outline (F9).
struct DebugLine {
    vec3 from{0.0f};
    vec3 to{0.0f};
    vec3 color{0.0f};
};

struct FrameDescription {
    CameraView camera;
    SceneLights lights;
    bool fogActive = true;
    // Every model of the level, so that each is on the GPU before its first draw is due.
    std::vector<const Model*> models;
    // What to draw, in the level's order (with F8, only what the camera can see).
    std::vector<DrawnObject> objects;
    std::vector<ParticleBurst> particles;
    HudState hud;
    // The pause menu over everything, when it is open (the app's, not the game's).
    MenuView menu;
    // F9: the collision shapes outlined over the scene. The overlay is set up on the first
    // frame it is on, whether or not there are lines yet.
    bool physicsDebug = false;
    std::vector<DebugLine> debugLines;
};
