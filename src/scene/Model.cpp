/*
 * Turns an OBJ file into a textured or untextured mesh: the constructor settles the surface,
 * instances and id, then loadModel takes the cached parse, asks each material for its texture
 * slots and keeps those whose image decodes. The short constructor delegates to the long one with
 * one instance. The parse is shared and const, so its arrays are copied into the mesh.
 */
#include "scene/Model.h"

#include "scene/Image.h"
#include "scene/ObjLoader.h"

#include <atomic>

namespace {
// Maps are looked up here whatever directory the model came from.
const std::string TextureDirectory = "assets/textures";

std::uint64_t nextModelId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool readsPbrMaps(Surface surface) { return surface == Surface::Pbr || surface == Surface::Instanced; }
} // namespace

Model::Model(const std::string& directory, const std::string& fileName, Surface surface)
    : Model(directory, fileName, surface, 1, {}, {}) {}

Model::Model(const std::string& directory, const std::string& fileName, Surface surface, int instanceCount,
             std::vector<mat4> instanceMatrices, std::vector<mat3> instanceNormalMatrices)
    : surface(surface), instanceCount(instanceCount), instanceMatrices(std::move(instanceMatrices)),
      instanceNormalMatrices(std::move(instanceNormalMatrices)), pbr(readsPbrMaps(surface)), id_(nextModelId()) {
    // Called from the body because it reads pbr, instanceCount and the matrices; the bounds below
    // need the filled mesh.
    mesh = loadModel(directory, fileName);
    if (instanceCount != 1) instanceBounds_.emplace(*this);
}

Mesh Model::loadModel(const std::string& directory, const std::string& fileName) {
    const std::shared_ptr<const ObjData> data = loadObjCached(directory, fileName);
    std::vector<Texture> textures;
    for (const MaterialMaps& maps : data->maps) {
        for (TextureSlot& slot : textureSlotsFor(maps, pbr)) {
            // Decoding here (cached) tells us now, without GL, which maps will make it.
            if (!decodeImageReported(TextureDirectory + "/" + slot.fileName, slot.fileName)) continue;
            textures.push_back(Texture{std::move(slot.type), std::move(slot.fileName), TextureDirectory, slot.srgb});
        }
    }
    // When no map decodes, the mesh is untextured and keeps instanceCount 1, whatever the model's
    // own count.
    if (textures.empty()) return Mesh(data->vertices, data->indices, data->materials);
    return Mesh(data->vertices, data->indices, data->materials, std::move(textures), pbr, instanceCount,
                instanceMatrices, instanceNormalMatrices);
}
