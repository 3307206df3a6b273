#include "core/Log.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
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
    return {object.model, object.model->modelMatrix, object.boundingVolume};
}

// The specks the burst's last update laid out; a released burst has none to draw.
ParticleBurst particleBurst(const ParticleEmitter& emitter)
{
    const std::size_t values = static_cast<std::size_t>(emitter.count()) * 4;
    return {std::vector<float>(emitter.positionData(), emitter.positionData() + values),
            std::vector<std::uint8_t>(emitter.colorData(), emitter.colorData() + values)};
}

void copyDebugLines(const physics::World& world, std::vector<DebugLine>& out)
{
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
    if (camera != nullptr) {
        frame.camera.view = camera->getViewMatrix();
        frame.camera.viewProjection = camera->getViewProjectionMatrix();
        frame.camera.eye = camera->getPosition();
        frame.camera.front = camera->front;
        frame.camera.freeCamera = camera->freeCamera;
    }
    frame.fogActive = view.fogActive;
    frame.models.reserve(level.ownedModels.size());
    for (const auto& model : level.ownedModels)
        frame.models.push_back(model.get());

    frame.objects.reserve(level.objects.size());
    const bool culling = view.cullingEnabled && camera != nullptr;
    const Frustum frustum = culling ? cullingFrustum(*camera) : Frustum{};
    std::size_t displayed = 0;
    for (const GameObject* object : level.objects) {
        if (culling && !object->isOnFrustum(frustum))
            continue;
        ++displayed; // an object without a model counts, though it draws nothing
        if (object->model != nullptr)
            frame.objects.push_back(drawnObject(*object));
    }
    if (culling)
        core::printLine("Total object count: " + std::to_string(level.objects.size()) +
                        "; Displayed object count: " + std::to_string(displayed));

    for (const ParticleEmitter* emitter : level.particleEmitters)
        if (emitter->positionData() != nullptr && emitter->colorData() != nullptr)
            frame.particles.push_back(particleBurst(*emitter));

    frame.hud.showHud = view.showHud;
    frame.hud.lives = lives.load();
    frame.hud.remainingSeconds = rules.survivalSeconds - status.elapsedSeconds.load();
    frame.hud.playerWon = playerWon.load();
    frame.hud.playerDead = playerDead.load();
    frame.hud.showTitle = status.showTitle.load();
    frame.hud.paused = isPaused();
    if (view.physicsDebugDraw && scene != nullptr) {
        frame.physicsDebug = true;
        copyDebugLines(*scene, frame.debugLines);
    }
    return frame;
}
