// One drawable mesh: the CPU-side vertices, indices, materials and texture slots of a model,
// and the GL objects made from them. Building a Mesh never touches GL; setupMesh() creates the
// GPU objects once a context is current (Model::draw calls it on first use).
#pragma once

#include "core/Math.h"
#include "scene/GlObjects.h"
#include "scene/Texture.h"

#include <cstdint>
#include <vector>

class Shader;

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

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<mat4> instanceMatrices;
    std::vector<mat3> instanceNormalMatrices;
    int instanceCount = 1;
    // How many instances draw() draws from the front of the instance buffers.
    int drawnInstances = 1;
    bool hasTextures = true;
    bool pbr = false;

    gl::VertexArray vao;
    gl::Buffer vbo;
    gl::Buffer ebo;
    gl::Buffer instanceVbo;
    gl::Buffer normalMatrixVbo;

    Mesh() = default;
    // Untextured: never instanced, never PBR.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials);
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Material> materials,
         std::vector<Texture> textures, bool pbr, int instanceCount, std::vector<mat4> instanceMatrices,
         std::vector<mat3> instanceNormalMatrices);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    bool isUploaded() const { return static_cast<bool>(vao); }
    // Creates the buffers, the vertex array and the textures; does nothing the second time.
    void setupMesh();
    // Expects shader's program to be current; uploads the material and draws.
    void draw(Shader& shader);
    // Instanced meshes: the following draws show only these instances (indices into
    // instanceMatrices), in this order. Needs a current context.
    void setInstanceOrder(const std::vector<std::uint32_t>& order);

    // The material the untextured and Phong paths read: the first, or a neutral one.
    const Material& firstMaterial() const { return materials.empty() ? NeutralMaterial : materials.front(); }
    // Sampler value of the current draw path: 0 untextured, else 1 + count of the given type.
    int textureAvailable() const;
};
