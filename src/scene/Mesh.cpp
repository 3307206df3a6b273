/*
 * Builds a mesh by moving its arrays in; the constructor used decides hasTextures, and
 * textureAvailable turns that flag, pbr and the texture list into one number for the draw path.
 */
#include "scene/Mesh.h"

#include <algorithm>

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials)
    : vertices(std::move(vertices)), indices(std::move(indices)), materials(std::move(materials)), hasTextures(false) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials,
           std::vector<Texture> textures, bool pbr, int instanceCount, std::vector<mat4> instanceMatrices,
           std::vector<mat3> instanceNormalMatrices)
    : vertices(std::move(vertices)), indices(std::move(indices)), materials(std::move(materials)),
      textures(std::move(textures)), instanceMatrices(std::move(instanceMatrices)),
      instanceNormalMatrices(std::move(instanceNormalMatrices)), instanceCount(instanceCount), hasTextures(true),
      pbr(pbr) {}

int Mesh::textureAvailable() const {
    if (!hasTextures) return 0;
    // Only one type is counted, so a Phong mesh with just a diffuse map gives 1, and a PBR mesh
    // with two albedo maps gives 3.
    const char* counted = pbr ? "albedoTexture" : "specularTexture";
    return 1 + static_cast<int>(std::count_if(textures.begin(), textures.end(),
                                              [counted](const Texture& t) { return t.type == counted; }));
}
