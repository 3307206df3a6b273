#include "scene/Model.h"

#include "core/Log.h"
#include "render/Shader.h"
#include "scene/InstanceOrder.h"
#include "scene/ObjLoader.h"

namespace {
// Maps are looked up here whatever directory the model came from.
const std::string TextureDirectory = "assets/textures";
} // namespace

Model::Model(const std::string& directory, const std::string& fileName, Surface surface)
    : Model(directory, fileName, surface, 1, {}, {}) {}

Model::Model(const std::string& directory, const std::string& fileName, Surface surface, int instanceCount,
             std::vector<mat4> instanceMatrices, std::vector<mat3> instanceNormalMatrices)
    : surface(surface), instanceCount(instanceCount), instanceMatrices(std::move(instanceMatrices)),
      instanceNormalMatrices(std::move(instanceNormalMatrices)),
      pbr(surface == Surface::Pbr || surface == Surface::Instanced) {
    mesh = loadModel(directory, fileName);
}

Mesh Model::loadModel(const std::string& directory, const std::string& fileName) {
    const std::shared_ptr<const ObjData> data = loadObjCached(directory, fileName);
    std::vector<Texture> textures;
    for (const MaterialMaps& maps : data->maps) {
        for (TextureSlot& slot : textureSlotsFor(maps, pbr)) {
            // Decoding here (cached) tells us now, without GL, which maps will make it.
            if (!decodeImageCached(TextureDirectory + "/" + slot.fileName)) {
                core::printLine("Texture failed to load at path: " + slot.fileName);
                continue;
            }
            textures.push_back(Texture{0, std::move(slot.type), std::move(slot.fileName), TextureDirectory, slot.srgb, {}});
        }
    }
    if (textures.empty()) return Mesh(data->vertices, data->indices, data->materials);
    return Mesh(data->vertices, data->indices, data->materials, std::move(textures), pbr, instanceCount,
                instanceMatrices, instanceNormalMatrices);
}

void Model::draw(Shader& shader) {
    mesh.setupMesh();
    shader.use();
    if (instanceCount == 1) {
        shader.setMat4("modelMatrix", modelMatrix);
        shader.setMat3("normalMatrix", normalMatrix(modelMatrix));
    }
    mesh.draw(shader);
}

void Model::orderInstances(const Frustum& view, const vec3& eye) {
    if (mesh.instanceCount == 1) return;
    if (!instanceBounds) instanceBounds.emplace(*this);
    orderVisibleInstances(mesh.instanceMatrices, *instanceBounds, view, eye, instanceOrder);
    mesh.setInstanceOrder(instanceOrder);
}
