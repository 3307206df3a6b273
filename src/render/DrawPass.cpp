// The scene pass of a frame and the matching shutdown of what the game holds.
#include "app/Camera.h"
#include "app/Player.h"
#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Game.h"
#include "physics/Actor.h"
#include "physics/World.h"
#include "render/Hud.h"
#include "render/ParticleSystem.h"
#include "render/PhysicsDebugOverlay.h"
#include "render/Shader.h"
#include "scene/Culling.h"
#include "scene/GameObject.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <string>
#include <vector>

namespace {

// Opaque objects in reverse order of the list: the ghosts and items (usually near the player)
// first, then the forest, then the ground everything stands on. With the trees' instances
// nearest first too, most hidden fragments fail the depth test before they are shaded.
void drawNearFirst(const std::vector<GameObject*>& shown, const Camera& camera)
{
    const Frustum view = frustumFromViewProjection(camera.getViewProjectionMatrix());
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        GameObject* object = *it;
        if (object->model != nullptr)
            object->model->orderInstances(view, camera.getPosition());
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
    drawNearFirst(cullingEnabled ? shown : objects, *camera);

    for (ParticleSystem* particles : particleSystems)
        particles->draw();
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
    for (ParticleSystem* particles : particleSystems)
        particles->release();
    // The lists let go of their storage; the level still owns what they pointed to.
    std::vector<GameObject*>().swap(treeBoxes);
    std::vector<ParticleSystem*>().swap(particleSystems);
    std::vector<GameObject*>().swap(objects);

    // Shared references, last declared first; the shaders last of all, textureShader last.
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
