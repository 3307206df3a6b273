// One drawable mesh as CPU data: the vertices, indices, materials and texture slots of a
// model, and its instances. The GPU copy is made in render/ (GpuMesh).
#pragma once

#include "core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

// 17 floats, 68 bytes: the vertex buffer layout the shaders read.
struct Vertex {
    vec3 position{0.0f};
    vec3 normal{0.0f};
    vec2 texCoords{0.0f};
    vec3 color{0.0f};
    float reserved[6]{};
};
static_assert(sizeof(Vertex) == 68, "the vertex buffer stride is 68 bytes");

// The colours of one MTL material.
struct Material {
    vec3 diffuse{0.0f};
    vec3 ambient{0.0f};
    vec3 specular{0.0f};
    float shininess = 0.0f;
};

// What a mesh without any material draws with: mid grey, a little ambient, no highlight.
inline constexpr Material NeutralMaterial{vec3(0.8f), vec3(0.2f), vec3(0.0f), 1.0f};

// One image a mesh binds. type is also the sampler uniform it is bound to; the image is
// directory + "/" + fileName.
struct Texture {
    std::string type;
    std::string fileName;
    std::string directory;
    bool srgb = false;
};

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<mat4> instanceMatrices;
    std::vector<mat3> instanceNormalMatrices;
    int instanceCount = 1;
    bool hasTextures = true;
    bool pbr = false;

    Mesh() = default;
    // Untextured: never instanced, never PBR.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials);
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials,
         std::vector<Texture> textures, bool pbr, int instanceCount, std::vector<mat4> instanceMatrices,
         std::vector<mat3> instanceNormalMatrices);

    // The material the untextured and Phong paths read: the first, or a neutral one.
    const Material& firstMaterial() const { return materials.empty() ? NeutralMaterial : materials.front(); }
    // Sampler value of the current draw path: 0 untextured, else 1 + count of the given type.
    int textureAvailable() const;
};
