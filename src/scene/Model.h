// A Wavefront OBJ file (with its MTL library) as one mesh, and which of the game's surfaces
// draws it. Constructing a Model parses nothing twice (the parse is cached per file) and never
// touches GL: render/ModelRenderer makes and keeps its GPU copy.
#pragma once

#include "core/Math.h"
#include "scene/Culling.h"
#include "scene/Mesh.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown when an OBJ file cannot be read or parsed; what() names the file and carries the
// parser's own text.
class ModelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The look a model is drawn with: lit with Phong maps, lit with PBR maps, Phong with its
// colour also feeding the bloom (the ghosts), or PBR instanced (the forest).
enum class Surface { Textured, Pbr, Glowing, Instanced };

class Model {
public:
    Surface surface = Surface::Textured;
    Mesh mesh;
    mat4 modelMatrix{1.0f};
    int instanceCount = 1;
    std::vector<mat4> instanceMatrices;
    std::vector<mat3> instanceNormalMatrices;
    // PBR maps are read for the Pbr and Instanced surfaces.
    bool pbr = false;

    // directory carries its trailing separator ("assets/models/").
    Model(const std::string& directory, const std::string& fileName, Surface surface);
    Model(const std::string& directory, const std::string& fileName, Surface surface, int instanceCount,
          std::vector<mat4> instanceMatrices, std::vector<mat3> instanceNormalMatrices);
    // One id per model: a copy would share the GPU copy of the original.
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    Model(Model&&) noexcept = default;
    Model& operator=(Model&&) noexcept = default;

    void setModelMatrix(const mat4& matrix) { modelMatrix = matrix; }
    // Unique in the process and never reused, so a GPU copy keyed by it cannot be mistaken for
    // a later model's.
    std::uint64_t id() const { return id_; }
    // Instanced models: the sphere around one instance of the mesh, for ordering the instances.
    const std::optional<Sphere>& instanceBounds() const { return instanceBounds_; }

private:
    Mesh loadModel(const std::string& directory, const std::string& fileName);

    std::uint64_t id_;
    std::optional<Sphere> instanceBounds_;
};
