// The scene pass of a frame and the matching shutdown of what the game holds.
#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "physics/Actor.h"
#include "physics/World.h"
#include "render/Hud.h"
#include "render/ParticleRenderer.h"
#include "render/PhysicsDebugOverlay.h"
#include "render/Shader.h"
#include "scene/Culling.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <string>
#include <vector>

namespace {

// Whether any of object can land on screen: its bounding sphere against the exact view volume.
// Leaving the rest out changes no pixel and spares the rasteriser their vertices.
bool inView(const GameObject& object, const Frustum& view)
{
    if (object.model == nullptr || !object.boundingVolume || object.model->mesh.instanceCount != 1)
        return true; // the forest leaves out its own trees
    return placedOnFrustum(*object.boundingVolume, object.model->modelMatrix, view);
}

// Past this depth the mist leaves under 1.3 % of a surface's own colour (exp(-(38 x 0.055)^2)),
// less than one step of the screen's 8 bits for anything the moon lights. A surface wholly past
// it draws as the mist that the composite also shows where nothing was drawn, so it is left
// out. The ghosts' glow fades more slowly than their colour, so they are drawn at any distance.
constexpr float MistHidesBeyond = 38.0f;

// Opaque objects in reverse order of the list: the ghosts and items (usually near the player)
// first, then the forest, then the ground everything stands on. With the trees' instances
// nearest first too, most hidden fragments fail the depth test before they are shaded.
void drawNearFirst(const std::vector<GameObject*>& shown, const Camera& camera, const Shader* glowingProgram,
                   bool misty)
{
    const Frustum view = frustumFromViewProjection(camera.getViewProjectionMatrix());
    const Frustum mistFree = misty ? cutOffBeyond(view, camera.getPosition(), MistHidesBeyond) : view;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        GameObject* object = *it;
        const bool glows = object->model != nullptr && object->model->shader.get() == glowingProgram;
        const Frustum& volume = glows ? view : mistFree;
        if (!inView(*object, volume))
            continue;
        if (object->model != nullptr)
            object->model->orderInstances(volume, camera.getPosition());
        object->draw();
    }
}

} // namespace

void Game::draw()
{
    std::vector<GameObject*> shown;
    // Headless games still cull and count, so the culling rules are testable without GL.
    if (cullingEnabled) {
        const Frustum frustum = cullingFrustum(*camera);
        shown.reserve(objects.size());
        for (GameObject* object : objects) {
            if (object->isOnFrustum(frustum))
                shown.push_back(object);
        }
        core::printLine("Total object count: " + std::to_string(objects.size()) +
                        "; Displayed object count: " + std::to_string(shown.size()));
    }
    if (!renderingEnabled)
        return;
    // Every model of the level is on the GPU before its first draw is due: a ghost that spawns
    // or a tree that comes into view costs its frame nothing extra, and after a reset the new
    // level takes over the textures the old one left.
    for (const auto& model : level.ownedModels)
        model->upload();
    texturesOverReset.clear();
    drawNearFirst(cullingEnabled ? shown : objects, *camera, textureBloomShader.get(), fogActive && !camera->freeCamera);

    if (!particleRenderer)
        particleRenderer = std::make_shared<ParticleRenderer>(particleShader);
    const mat4 view = camera->getViewMatrix();
    const mat4 viewProjection = camera->getViewProjectionMatrix();
    if (!particleDrawingWarm) {
        particleRenderer->warmUp(camera->getPosition(), camera->front, view, viewProjection);
        particleDrawingWarm = true;
    }
    for (const ParticleEmitter* particles : particleEmitters)
        particleRenderer->draw(*particles, view, viewProjection);
    if (!hudOverComposite)
        drawHud(*this);

    if (physicsDebugDraw && scene != nullptr) {
        if (!physicsDebugOverlay)
            physicsDebugOverlay = std::make_shared<PhysicsDebugOverlay>();
        physicsDebugOverlay->draw(*scene, camera->getViewProjectionMatrix());
    }
}

void Game::destroy()
{
    // Timers read the game until they are joined; nothing is released before that.
    shutdownTimers();

    if (groundPlane != nullptr) {
        groundPlane->release();
        groundPlane = nullptr;
    }
    if (player)
        player->release();
    if (renderingEnabled) {
        cleanupText();
        cleanupHearts();
    }
    for (ParticleEmitter* particles : particleEmitters)
        particles->release();
    // The lists let go of their storage; the level still owns what they pointed to.
    std::vector<GameObject*>().swap(treeBoxes);
    std::vector<ParticleEmitter*>().swap(particleEmitters);
    std::vector<GameObject*>().swap(objects);
    texturesOverReset.clear();

    // Shared references, last declared first; the shaders last of all, textureShader last.
    particleRenderer.reset();
    physicsDebugOverlay.reset();
    backgroundMusic.reset();
    instancingShader.reset();
    textShader.reset();
    particleShader.reset();
    blurShader.reset();
    textureBloomShader.reset();
    compositeShader.reset();
    pbrShader.reset();
    textureShader.reset();
}
