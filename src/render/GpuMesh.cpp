#include "render/GpuMesh.h"

#include "render/Shader.h"
#include "render/TextureCache.h"
#include "scene/Mesh.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace {

void floatAttribute(GLuint location, GLint components, GLsizei stride, std::size_t offset, bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    if (perInstance) glVertexAttribDivisor(location, 1);
}

template <typename T>
gl::Buffer staticBuffer(GLenum target, const std::vector<T>& data, GLenum usage = GL_STATIC_DRAW) {
    gl::Buffer buffer = gl::makeBuffer();
    glBindBuffer(target, buffer.get());
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), usage);
    return buffer;
}

// Writes the chosen elements of all, in order, to the front of buffer.
template <typename T>
void uploadInOrder(const gl::Buffer& buffer, const std::vector<T>& all, const std::vector<std::uint32_t>& order) {
    std::vector<T> chosen;
    chosen.reserve(order.size());
    for (const std::uint32_t index : order) chosen.push_back(all[index]);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(chosen.size() * sizeof(T)), chosen.data());
}

GLint maxTextureUnits() {
    static const GLint units = [] {
        GLint n = 16;
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &n);
        return n;
    }();
    return units;
}

// The PBR program reads occlusion, metallic and roughness from one RGB texture, in that
// channel order: three grey maps of one size, fetched once instead of three times (a good part
// of a software rasteriser's work per fragment). Each slot keeps its place and unit in the list.
std::optional<std::size_t> surfaceMapChannel(const std::string& type) {
    if (type == "aoTexture") return 0;
    if (type == "metallicTexture") return 1;
    if (type == "roughTexture") return 2;
    return std::nullopt;
}

// The slot whose directory the packed maps come from; none when the mesh has no such map.
std::optional<std::size_t> firstSurfaceMap(const std::vector<Texture>& textures) {
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (surfaceMapChannel(textures[i].type)) return i;
    return std::nullopt;
}

} // namespace

GpuMesh::GpuMesh(const Mesh& mesh, TextureCache& cache) : drawnInstances_(mesh.instanceCount) {
    const std::optional<std::size_t> packedMaps = mesh.pbr ? firstSurfaceMap(mesh.textures) : std::nullopt;
    std::shared_ptr<const SharedTexture> packed;
    if (packedMaps) {
        std::array<std::string, 3> files;
        for (const Texture& texture : mesh.textures)
            if (const auto channel = surfaceMapChannel(texture.type)) files[*channel] = texture.fileName;
        packed = cache.acquireChannelPacked(files, mesh.textures[*packedMaps].directory);
    }
    textures_.reserve(mesh.textures.size());
    for (const Texture& texture : mesh.textures) {
        BoundTexture bound;
        bound.gpu = packed && surfaceMapChannel(texture.type)
                        ? packed
                        : cache.acquire(texture.fileName, texture.directory, texture.srgb);
        bound.id = bound.gpu ? bound.gpu->id() : 0;
        textures_.push_back(std::move(bound));
    }

    vao_ = gl::makeVertexArray();
    glBindVertexArray(vao_.get());
    vbo_ = staticBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    ebo_ = staticBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    constexpr GLsizei stride = sizeof(Vertex);
    floatAttribute(0, 3, stride, offsetof(Vertex, position), false);
    floatAttribute(1, 3, stride, offsetof(Vertex, normal), false);
    floatAttribute(2, 2, stride, offsetof(Vertex, texCoords), false);

    if (mesh.instanceCount != 1) {
        // Rewritten whenever the drawn instances change (setInstanceOrder).
        instanceVbo_ = staticBuffer(GL_ARRAY_BUFFER, mesh.instanceMatrices, GL_DYNAMIC_DRAW);
        for (GLuint column = 0; column < 4; ++column)
            floatAttribute(3 + column, 4, sizeof(mat4), column * sizeof(vec4), true);
        normalMatrixVbo_ = staticBuffer(GL_ARRAY_BUFFER, mesh.instanceNormalMatrices, GL_DYNAMIC_DRAW);
        for (GLuint column = 0; column < 3; ++column)
            floatAttribute(7 + column, 3, sizeof(mat3), column * sizeof(vec3), true);
    }
    glBindVertexArray(0);
}

std::vector<GLuint> GpuMesh::textureIds() const {
    std::vector<GLuint> ids;
    ids.reserve(textures_.size());
    for (const BoundTexture& texture : textures_) ids.push_back(texture.id);
    return ids;
}

void GpuMesh::setInstanceOrder(const Mesh& mesh, const std::vector<std::uint32_t>& order) {
    if (mesh.instanceCount == 1) return;
    const std::size_t held = std::min(mesh.instanceMatrices.size(), mesh.instanceNormalMatrices.size());
    std::vector<std::uint32_t> valid;
    valid.reserve(order.size());
    for (const std::uint32_t index : order)
        if (index < held) valid.push_back(index);
    uploadInOrder(instanceVbo_, mesh.instanceMatrices, valid);
    uploadInOrder(normalMatrixVbo_, mesh.instanceNormalMatrices, valid);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    drawnInstances_ = static_cast<int>(valid.size());
}

void GpuMesh::draw(Shader& shader, const Mesh& mesh) const {
    // The program's own cache: asking GL for each name at every draw was a good part of the
    // main thread's submission time.
    auto setVec3 = [&](const char* name, const vec3& v) { shader.setVec3(name, v); };
    const Material& material = mesh.firstMaterial();

    if (!mesh.hasTextures) {
        setVec3("materialCoefficients", vec3(0.5f, 0.5f, 0.4f));
        shader.setFloat("specularAlpha", material.shininess);
        shader.setInt("textureAvailable", 0);
        setVec3("diffuseColor", material.diffuse);
        setVec3("ambientColor", material.ambient);
        setVec3("specularColor", material.specular);
    } else {
        // Each texture gets the unit of its place in the list; a later texture of the same type
        // wins its sampler.
        const std::size_t units = std::min<std::size_t>(textures_.size(), maxTextureUnits());
        for (std::size_t i = 0; i < units; ++i) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            shader.setInt(mesh.textures[i].type, static_cast<GLint>(i));
            glBindTexture(GL_TEXTURE_2D, textures_[i].id);
        }
        shader.setInt("textureAvailable", mesh.textureAvailable());
        glActiveTexture(GL_TEXTURE0);
        if (!mesh.pbr) {
            setVec3("materialCoefficients", vec3(0.5f, 0.5f, 0.4f));
            shader.setFloat("specularAlpha", material.shininess);
        }
    }

    glBindVertexArray(vao_.get());
    const auto count = static_cast<GLsizei>(mesh.indices.size());
    if (mesh.instanceCount != 1)
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, drawnInstances_);
    else
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}
