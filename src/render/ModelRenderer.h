// The GPU copies of models, keyed by Model::id(): each model is uploaded once and drawn from
// its copy. Copies of models that are gone are freed by keepOnly, so a level swap can upload
// the new level while the old one still holds the textures both share. Needs a current context
// whenever it makes, draws or frees a copy, destruction included.
#pragma once

#include "core/Math.h"
#include "render/GpuMesh.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Model;
class Shader;
class TextureCache;
struct Frustum;

class ModelRenderer {
public:
    // The copies take their textures from textures, which must outlive them.
    explicit ModelRenderer(TextureCache& textures) : textures_(textures) {}
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // Makes model's GPU copy unless it has one.
    void upload(const Model& model);
    // Uses shader's program, sets the model and normal matrices from modelMatrix (instanced
    // models carry their own) and draws; uploads first if need be.
    void draw(const Model& model, const mat4& modelMatrix, Shader& shader);
    // Instanced models: the next draws show only the instances in view, nearest to eye first.
    // Ordinary models ignore it.
    void orderInstances(const Model& model, const Frustum& view, const vec3& eye);
    // Frees the copies of every model not in alive; textures a kept copy shares stay.
    void keepOnly(const std::vector<const Model*>& alive);
    void clear() { copies_.clear(); }

    std::size_t copyCount() const { return copies_.size(); }
    // Model's copy, or null before its upload.
    const GpuMesh* find(const Model& model) const;

private:
    struct Copy {
        GpuMesh mesh;
        // Reused every frame so ordering the forest allocates nothing.
        std::vector<std::uint32_t> instanceOrder;
    };

    Copy& copyOf(const Model& model);

    TextureCache& textures_;
    std::unordered_map<std::uint64_t, Copy> copies_;
};
