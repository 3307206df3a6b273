// The scene pass of a frame and the matching shutdown of what the game holds.
#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/Player.h"
#include "physics/Actor.h"
#include "physics/World.h"
#include "render/Hud.h"
#include "render/ModelRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PhysicsDebugOverlay.h"
#include "render/Shader.h"
#include "scene/Culling.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The GPU copies of the level's models. Made on the first drawn frame, freed by destroy while
// the context still exists.
std::unique_ptr<ModelRenderer>& modelRenderer()
{
    static std::unique_ptr<ModelRenderer> renderer;
    return renderer;
}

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
void drawNearFirst(const Game& game, const std::vector<GameObject*>& shown, ModelRenderer& renderer, bool misty)
{
    const Camera& camera = *game.camera;
    const auto programOf = [&game](Surface surface) -> Shader& {
        switch (surface) {
        case Surface::Pbr: return *game.pbrShader;
        case Surface::Glowing: return *game.textureBloomShader;
        case Surface::Instanced: return *game.instancingShader;
        case Surface::Textured: break;
        }
        return *game.textureShader;
    };
    const Frustum view = frustumFromViewProjection(camera.getViewProjectionMatrix());
    const Frustum mistFree = misty ? cutOffBeyond(view, camera.getPosition(), MistHidesBeyond) : view;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        GameObject* object = *it;
        const bool glows = object->model != nullptr && object->model->surface == Surface::Glowing;
        const Frustum& volume = glows ? view : mistFree;
        if (!inView(*object, volume))
            continue;
        if (object->model == nullptr)
            continue;
        renderer.orderInstances(*object->model, volume, camera.getPosition());
        renderer.draw(*object->model, programOf(object->model->surface));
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
    // or a tree that comes into view costs its frame nothing extra. After a reset the new level
    // is uploaded while the old one's copies still hold the textures both use; only then do
    // those copies go.
    if (!modelRenderer())
        modelRenderer() = std::make_unique<ModelRenderer>();
    ModelRenderer& renderer = *modelRenderer();
    std::vector<const Model*> alive;
    alive.reserve(level.ownedModels.size());
    for (const auto& model : level.ownedModels) {
        renderer.upload(*model);
        alive.push_back(model.get());
    }
    renderer.keepOnly(alive);
    drawNearFirst(*this, cullingEnabled ? shown : objects, renderer, fogActive && !camera->freeCamera);

    if (!particleDrawingWarm) {
        ParticleSystem::warmUp(particleShader, camera);
        particleDrawingWarm = true;
    }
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
    modelRenderer().reset();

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
