// A Wavefront OBJ file (with its MTL library) as one mesh, drawn with its own shader.
// Constructing a Model parses nothing twice (the parse is cached per file) and never touches
// GL: the GPU objects are made on the first draw, or by upload().
#pragma once

#include "core/Math.h"
#include "scene/Culling.h"
#include "scene/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class Shader;

// Thrown when an OBJ file cannot be read or parsed; what() names the file and carries the
// parser's own text.
class ModelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which of the scene programs draws a model.
enum class Surface { Textured, Pbr, Glowing, Instanced };

class Model {
public:
    Surface surface = Surface::Textured;
    Mesh mesh;
    mat4 modelMatrix{1.0f};
    int instanceCount = 1;
    std::vector<mat4> instanceMatrices;
    std::vector<mat3> instanceNormalMatrices;
    bool pbr = false;

    // directory carries its trailing separator ("assets/models/").
    Model(const std::string& directory, const std::string& fileName, Surface surface);
    Model(const std::string& directory, const std::string& fileName, Surface surface, int instanceCount, std::vector<mat4> instanceMatrices, std::vector<mat3> instanceNormalMatrices);
    Model(Model&&) noexcept = default;
    Model& operator=(Model&&) noexcept = default;

    Mesh loadModel(const std::string& directory, const std::string& fileName);
    void setModelMatrix(const mat4& matrix) { modelMatrix = matrix; }
    // Creates the GPU objects now; needs a current context.
    void upload() { mesh.setupMesh(); }
    void draw(Shader& shader);
    // Instanced models: the next draws show only the instances in view, nearest to eye first.
    // Needs a current context; ordinary models ignore it.
    void orderInstances(const Frustum& view, const vec3& eye);

private:
    std::optional<Sphere> instanceBounds;
    std::vector<std::uint32_t> instanceOrder;
};
