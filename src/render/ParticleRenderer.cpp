/*
 * Draws a burst of particles as camera-facing quads with one instanced call. Four fixed corners
 * are shared by all specks, while position and colour advance once for each speck from two buffers
 * refilled on every draw. The first draw creates the GL objects, and warmUp exists to make that
 * happen ahead of the first real burst.
 */
#include "render/ParticleRenderer.h"

#include "render/Shader.h"
#include "render/TextureCache.h"
#include "scene/FrameDescription.h"

#include <algorithm>

namespace {

// Bottom left, bottom right, top left, top right: the order a four-vertex triangle strip needs.
// The quad is one unit wide and centred on the origin.
constexpr float billboardCorners[] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f};
// Room for the game's whole particle pool, the most one burst holds; a larger burst gets room
// of its own size.
constexpr GLsizeiptr RoomForSpecks = 600;
// Four floats for each speck, 9600 bytes in all; the colours take four bytes each, 2400 in all.
constexpr GLsizeiptr positionBytes = RoomForSpecks * 4 * sizeof(float);
constexpr GLsizeiptr colorBytes = RoomForSpecks * 4;

gl::Buffer streamBuffer(GLsizeiptr bytes) {
    gl::Buffer buffer = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    return buffer;
}

// Re-specifying the storage lets the driver hand us fresh memory instead of waiting for the
// previous draw, this frame's other bursts' included.
void orphanAndFill(const gl::Buffer& buffer, GLsizeiptr capacity, GLsizeiptr used, const void* data) {
    // The larger of the two sizes is allocated, so the copy always fits: 1000 specks get 16000
    // bytes of positions, while 10 still get the usual 9600.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, std::max(capacity, used), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, used, data);
}

} // namespace

ParticleRenderer::ParticleRenderer(std::shared_ptr<Shader> shader, TextureCache& textures)
    : shader_(std::move(shader)), textures_(textures) {}

// Runs from the first draw rather than the constructor, which makes no GL calls itself.
void ParticleRenderer::upload() {
    vao_ = gl::makeVertexArray();
    glBindVertexArray(vao_.get());
    texture_ = textures_.acquire("particle.png", "assets/textures", false);
    billboardBuffer_ = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof billboardCorners, billboardCorners, GL_STATIC_DRAW);
    positionBuffer_ = streamBuffer(positionBytes);
    colorBuffer_ = streamBuffer(colorBytes);
}

void ParticleRenderer::draw(const ParticleBurst& burst, const mat4& view, const mat4& viewProjection) {
    draw(burst.count(), burst.positions.data(), burst.colors.data(), view, viewProjection);
}

void ParticleRenderer::draw(int count, const float* positionData, const std::uint8_t* colorData, const mat4& view,
                            const mat4& viewProjection) {
    if (!shader_) return;
    // The vertex array doubles as the mark that upload has run.
    if (!vao_) upload();
    glBindVertexArray(vao_.get());
    // The arrays must hold four floats and four bytes for each of count specks. A count of 0
    // copies nothing and draws no instances.
    orphanAndFill(positionBuffer_, positionBytes, GLsizeiptr(count) * 4 * sizeof(float), positionData);
    orphanAndFill(colorBuffer_, colorBytes, GLsizeiptr(count) * 4, colorData);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Tested against the scene's depth but never writing it: a quad's transparent corners
    // would otherwise cut square holes into the specks drawn after it.
    GLboolean depthWrites = GL_TRUE;
    // The caller's setting is read so that it can be put back after the draw, instead of assuming
    // that depth writes were on.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_FALSE);
    shader_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->id() : 0);
    shader_->setInt("textureSampler", 0);
    // The rows of a view matrix's rotation are the camera's axes in world space. Indexing is
    // column first, so row 0, the right axis, is gathered across three columns, and row 1 gives
    // up. This holds as long as the view carries no scale.
    shader_->setVec3("CameraRight_worldspace", vec3(view[0][0], view[1][0], view[2][0]));
    shader_->setVec3("CameraUp_worldspace", vec3(view[0][1], view[1][1], view[2][1]));
    shader_->setMat4("VP", viewProjection);

    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_.get());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Divisor 0 steps through the corners vertex by vertex; the divisor of 1 on the next two
    // attributes holds a speck's position and colour for all four corners.
    glVertexAttribDivisor(0, 0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer_.get());
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_.get());
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    glVertexAttribDivisor(2, 1);

    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glDepthMask(depthWrites);

    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glBindVertexArray(0);
}

// Sends a single speck through the ordinary draw, so the buffers, the texture and the program's
// first use are paid for here. It has zero alpha and stands ten units behind the eye: looking
// along -z from the origin, that is z = 10, out of view.
void ParticleRenderer::warmUp(const vec3& eye, const vec3& front, const mat4& view, const mat4& viewProjection) {
    const vec3 behind = eye - front * 10.0f;
    const float position[4] = {behind.x, behind.y, behind.z, 1.0f};
    const std::uint8_t colour[4] = {0, 0, 0, 0};
    draw(1, position, colour, view, viewProjection);
}
