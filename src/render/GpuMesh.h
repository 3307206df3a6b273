// The GL objects of one Mesh: its buffers, vertex array and the textures it binds. Made from
// the CPU mesh once a context is current; destroying it frees them (and lets go of the shared
// textures), so it needs the context too.
#pragma once

#include "render/GlObjects.h"
#include "render/GpuTexture.h"

#include <cstdint>
#include <memory>
#include <vector>

class Mesh;
class Shader;
class TextureCache;

class GpuMesh {
public:
    // Creates the buffers and the vertex array of mesh; its textures come from cache.
    GpuMesh(const Mesh& mesh, TextureCache& cache);
    GpuMesh(GpuMesh&&) noexcept = default;
    GpuMesh& operator=(GpuMesh&&) noexcept = default;

    // Expects shader's program to be current; uploads mesh's material and draws. mesh is the
    // one this copy was made from.
    void draw(Shader& shader, const Mesh& mesh) const;
    // Instanced meshes: the following draws show only these instances (indices into the
    // mesh's instance matrices), in this order.
    void setInstanceOrder(const Mesh& mesh, const std::vector<std::uint32_t>& order);

    GLuint vertexArray() const { return vao_.get(); }
    GLuint instanceBuffer() const { return instanceVbo_.get(); }
    GLuint normalMatrixBuffer() const { return normalMatrixVbo_.get(); }
    // The GL name bound for each of the mesh's textures, in its order; 0 for one that failed.
    std::vector<GLuint> textureIds() const;

private:
    struct BoundTexture {
        GLuint id = 0;
        std::shared_ptr<const SharedTexture> gpu;
    };

    std::vector<BoundTexture> textures_;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    gl::Buffer ebo_;
    gl::Buffer instanceVbo_;
    gl::Buffer normalMatrixVbo_;
    // How many instances draw() draws from the front of the instance buffers.
    int drawnInstances_ = 1;
};
