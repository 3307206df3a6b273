// Draws the bursts' specks: every live speck of one burst with one instanced call,
// camera-facing quads blended over the scene. One set of buffers serves every burst, refilled
// for each. Building one touches no GL; the GL objects come with the first draw or
// warm-up and go with the renderer, which therefore needs the context when it is destroyed.
#pragma once

#include "core/Math.h"
#include "render/GlObjects.h"

#include <cstdint>
#include <memory>

class Shader;
class SharedTexture;
class TextureCache;
struct ParticleBurst;

class ParticleRenderer {
public:
    // The speck image comes from textures, which must outlive the renderer.
    ParticleRenderer(std::shared_ptr<Shader> shader, TextureCache& textures);
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Needs a current context. A burst of no specks is still a draw, of no instances.
    void draw(const ParticleBurst& burst, const mat4& view, const mat4& viewProjection);
    // count specks from arrays laid out as a burst's (x, y, z, size; r, g, b, a).
    void draw(int count, const float* positionData, const std::uint8_t* colorData, const mat4& view,
              const mat4& viewProjection);

    // Draws one speck 10 units behind the eye, where clipping leaves nothing of it: the
    // software rasteriser builds the particle program's code now rather than in the frame of
    // the first burst. Needs a current context, in the scene pass.
    void warmUp(const vec3& eye, const vec3& front, const mat4& view, const mat4& viewProjection);

    const Shader* shader() const { return shader_.get(); }
    // The GL objects, 0 and null until the first draw.
    GLuint vertexArray() const { return vao_.get(); }
    GLuint positionBuffer() const { return positionBuffer_.get(); }
    const SharedTexture* texture() const { return texture_.get(); }

private:
    void upload();

    std::shared_ptr<Shader> shader_;
    TextureCache& textures_;
    gl::VertexArray vao_;
    std::shared_ptr<const SharedTexture> texture_;
    gl::Buffer billboardBuffer_;
    gl::Buffer positionBuffer_;
    gl::Buffer colorBuffer_;
};
