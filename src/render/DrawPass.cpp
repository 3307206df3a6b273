#include "render/DrawPass.h"

#include "render/ModelRenderer.h"
#include "render/Shader.h"
#include "scene/Culling.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <vector>

namespace {

// Whether any of object can land on screen: its bounding sphere against the exact view volume.
// Leaving the rest out changes no pixel and spares the rasteriser their vertices.
bool inView(const DrawnObject& object, const Frustum& view)
{
    if (!object.bounds || object.model->mesh.instanceCount != 1)
        return true; // the forest leaves out its own trees
    return placedOnFrustum(*object.bounds, object.modelMatrix, view);
}

// Past this depth the mist leaves under 1.3 % of a surface's own colour (exp(-(38 x 0.055)^2)),
// less than one step of the screen's 8 bits for anything the moon lights. A surface wholly past
// it draws as the mist that the composite also shows where nothing was drawn, so it is left
// out. The ghosts' glow fades more slowly than their colour, so they are drawn at any distance.
constexpr float MistHidesBeyond = 38.0f;

} // namespace

// Opaque objects in reverse order of the list: the ghosts and items (usually near the player)
// first, then the forest, then the ground everything stands on. With the trees' instances
// nearest first too, most hidden fragments fail the depth test before they are shaded.
void drawLevel(const FrameDescription& frame, const ShaderSet& programs, ModelRenderer& models)
{
    // A ghost that spawns or a tree that comes into view costs its frame nothing extra; after
    // a reset the new level takes over the textures the old one leaves.
    for (const Model* model : frame.models)
        models.upload(*model);
    // Every listed model has its copy now, so more copies than models means a level has gone.
    if (models.copyCount() > frame.models.size())
        models.keepOnly(frame.models);
    const bool misty = frame.fogActive && !frame.camera.freeCamera;
    const Frustum view = frustumFromViewProjection(frame.camera.viewProjection);
    const Frustum mistFree = misty ? cutOffBeyond(view, frame.camera.eye, MistHidesBeyond) : view;
    for (auto it = frame.objects.rbegin(); it != frame.objects.rend(); ++it) {
        const DrawnObject& object = *it;
        if (object.model == nullptr)
            continue;
        const bool glows = object.model->surface == Surface::Glowing;
        const Frustum& volume = glows ? view : mistFree;
        if (!inView(object, volume))
            continue;
        models.orderInstances(*object.model, volume, frame.camera.eye);
        models.draw(*object.model, object.modelMatrix, programs.forSurface(object.model->surface));
    }
}
