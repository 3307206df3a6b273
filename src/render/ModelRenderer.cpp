/*
 * Keeps one GPU mesh for each model id and draws from it. Uploading, drawing and ordering all
 * reach the mesh through copyOf, which builds it on first use, so an explicit upload only moves
 * that cost to an earlier moment.
 */
#include "render/ModelRenderer.h"

#include "render/Shader.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <algorithm>

ModelRenderer::Copy& ModelRenderer::copyOf(const Model& model) {
    // Looked up before emplacing so that a GpuMesh is built only when the id is new. The returned
    // reference survives later insertions, but not the erasing of its entry.
    auto it = copies_.find(model.id());
    if (it == copies_.end()) it = copies_.emplace(model.id(), Copy{GpuMesh(model.mesh, textures_), {}}).first;
    return it->second;
}

void ModelRenderer::upload(const Model& model) { copyOf(model); }

const GpuMesh* ModelRenderer::find(const Model& model) const {
    const auto it = copies_.find(model.id());
    return it == copies_.end() ? nullptr : &it->second.mesh;
}

void ModelRenderer::draw(const Model& model, const mat4& modelMatrix, Shader& shader) {
    const Copy& copy = copyOf(model);
    shader.use();
    if (model.instanceCount == 1) {
        shader.setMat4("modelMatrix", modelMatrix);
        shader.setMat3("normalMatrix", normalMatrix(modelMatrix));
    }
    copy.mesh.draw(shader, model.mesh);
}

void ModelRenderer::orderInstances(const Model& model, const Frustum& view, const vec3& eye) {
    // Leaves before copyOf, so a model with nothing to order is not uploaded by this call.
    if (model.mesh.instanceCount == 1 || !model.instanceBounds()) return;
    Copy& copy = copyOf(model);
    orderVisibleInstances(model.mesh.instanceMatrices, *model.instanceBounds(), view, eye, copy.instanceOrder);
    copy.mesh.setInstanceOrder(model.mesh, copy.instanceOrder);
}

void ModelRenderer::keepOnly(const std::vector<const Model*>& alive) {
    // Sorted ids make each lookup a binary search. An empty list frees every copy.
    std::vector<std::uint64_t> kept;
    kept.reserve(alive.size());
    for (const Model* model : alive) kept.push_back(model->id());
    std::sort(kept.begin(), kept.end());
    std::erase_if(copies_, [&](const auto& entry) { return !std::binary_search(kept.begin(), kept.end(), entry.first); });
}
