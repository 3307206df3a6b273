/*
 * Gathers one frame's camera, models, objects, particles, HUD values and debug lines into a
 * FrameDescription returned by value. Object matrices, specks and debug lines are copied, so later
 * updates leave them as they were. The models themselves are not copied, so the level must keep
 * them alive while the frame is in use.
 */
#include "core/Log.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "physics/World.h"
#include "scene/Model.h"

#include <string>

namespace {

// Copied when the frame is described: the renderer draws the place the model had after this
// update, whatever the level does to its objects later.
DrawnObject drawnObject(const GameObject& object)
{
    // Reads through the model pointer, so the caller must have ruled out null.
    return {object.model, object.model->modelMatrix, object.boundingVolume};
}

// The specks the burst's last update laid out; a released burst has none to draw.
ParticleBurst particleBurst(const ParticleEmitter& emitter)
{
    // Four floats of position and four bytes of color per speck: 10 specks copy 40 of each.
    const std::size_t values = static_cast<std::size_t>(emitter.count()) * 4;
    return {std::vector<float>(emitter.positionData(), emitter.positionData() + values),
            std::vector<std::uint8_t>(emitter.colorData(), emitter.colorData() + values)};
}

void copyDebugLines(const physics::World& world, std::vector<DebugLine>& out)
{
    // Collected in the physics world's own line type first, then converted one by one.
    std::vector<physics::World::DebugLine> lines;
    world.collectDebugLines(lines);
    out.reserve(lines.size());
    for (const physics::World::DebugLine& line : lines)
        out.push_back({line.from, line.to, line.color});
}

} // namespace

FrameDescription Game::describeFrame() const
{
    FrameDescription frame;
    frame.camera.view = camera_.getViewMatrix();
    frame.camera.viewProjection = camera_.getViewProjectionMatrix();
    frame.camera.eye = camera_.getPosition();
    frame.camera.front = camera_.front;
    frame.camera.freeCamera = camera_.freeCamera;
    frame.fogActive = view_.fogActive;
    frame.models.reserve(level_.ownedModels.size());
    // Culling does not shorten this list: a model is listed even when its objects are all out of
    // view.
    for (const auto& model : level_.ownedModels)
        frame.models.push_back(model.get());

    frame.objects.reserve(level_.objects.size());
    const bool culling = view_.cullingEnabled;
    // Built once for all objects; with culling off the empty frustum is never tested, because the
    // check below stops at the flag.
    const Frustum frustum = culling ? cullingFrustum(camera_) : Frustum{};
    std::size_t displayed = 0;
    for (const GameObject* object : level_.objects) {
        if (culling && !object->isOnFrustum(frustum))
            continue;
        ++displayed; // an object without a model counts, though it draws nothing
        if (object->model != nullptr)
            frame.objects.push_back(drawnObject(*object));
    }
    // Printed for each frame described while culling is on.
    if (culling)
        core::printLine("Total object count: " + std::to_string(level_.objects.size()) +
                        "; Displayed object count: " + std::to_string(displayed));

    // Both arrays must exist before particleBurst does pointer arithmetic on them.
    for (const ParticleEmitter* emitter : level_.particleEmitters)
        if (emitter->positionData() != nullptr && emitter->colorData() != nullptr)
            frame.particles.push_back(particleBurst(*emitter));

    frame.hud.showHud = view_.showHud;
    // Each value is loaded on its own, so a timer thread may change one between two loads and the
    // HUD may mix two moments.
    frame.hud.lives = state_.lives.load();
    // With 300 seconds to survive and 120 elapsed, 180 remain.
    frame.hud.remainingSeconds = rules_.survivalSeconds - state_.elapsedSeconds.load();
    frame.hud.playerWon = state_.playerWon.load();
    frame.hud.playerDead = state_.playerDead.load();
    frame.hud.showTitle = state_.showTitle.load();
    frame.hud.paused = isPaused();
    for (HudNotice& caption : captions_.notices())
        frame.hud.notices.push_back(std::move(caption));
    // Collecting the lines costs a pass over the world, so it is done only while the debug view is
    // on.
    if (view_.physicsDebugDraw) {
        frame.physicsDebug = true;
        copyDebugLines(world_, frame.debugLines);
    }
    return frame;
}
