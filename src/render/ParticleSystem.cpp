/*
 * Simulates and draws a burst of specks. Each update lowers the spawn rate, takes slots in the
 * shared particlePool and has advanceParticles write positions and colours into two CPU arrays;
 * draw streams those arrays to GL and draws one quad instance per entry. count joins the two
 * halves: update sets it, and draw uploads and draws that many. The GL objects are built by the
 * first draw, and after release draw returns at once.
 */
#include "render/ParticleSystem.h"

#include "game/Camera.h"
#include "render/GpuTexture.h"
#include "render/Shader.h"

#include <algorithm>

namespace {

// A square of side 1 centred on the origin, as four corners in triangle-strip order: the first
// three make one triangle, the last three the other. Reordering them would break the quad.
constexpr float billboardCorners[] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f};
constexpr GLsizeiptr positionBytes = MaxParticles * 4 * sizeof(float);
constexpr GLsizeiptr colorBytes = MaxParticles * 4;

gl::Buffer streamBuffer(GLsizeiptr bytes) {
    gl::Buffer buffer = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    return buffer;
}

// Re-specifying the storage lets the driver hand us fresh memory instead of waiting for the
// previous frame's draw.
void orphanAndFill(const gl::Buffer& buffer, GLsizeiptr capacity, GLsizeiptr used, const void* data) {
    // used must not exceed capacity, or GL rejects the copy; draw keeps to this as long as count
    // is at most MaxParticles.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, used, data);
}

} // namespace

ParticleSystem::ParticleSystem(std::shared_ptr<Shader> shader, Camera* camera, vec3 position)
    : ParticleSystem(std::move(shader), camera, position, KeepPool{}) {
    // A new burst ends every particle of the earlier ones.
    freeAllParticles();
}

ParticleSystem::ParticleSystem(std::shared_ptr<Shader> shader, Camera* camera, vec3 position, KeepPool)
    : camera(camera), position(position), shader(std::move(shader)),
      positionData(std::make_unique<float[]>(MaxParticles * 4)),
      colorData(std::make_unique<std::uint8_t[]>(MaxParticles * 4)) {}

void ParticleSystem::update(float dt) {
    const vec3 eye = camera != nullptr ? camera->getPosition() : vec3(0.0f);
    // The rate drops by 50 per call, whatever dt is: from 6000 the first update spawns at 5950,
    // the second at 5900.
    spawnRate -= 50.0f;
    const int spawn = particlesToSpawn(spawnRate, dt);
    for (int n = 0; n < spawn; ++n) spawnParticle(particlePool[findFreeParticle()], position);
    count = advanceParticles(dt, eye, positionData.get(), colorData.get());
}

// Only creates the objects and reserves full-size storage. The attribute layout is left to draw,
// which sets it each time.
void ParticleSystem::upload() {
    vao = gl::makeVertexArray();
    glBindVertexArray(vao.get());
    texture = acquireSharedTexture("particle.png", "assets/textures", false);
    billboardBuffer = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof billboardCorners, billboardCorners, GL_STATIC_DRAW);
    positionBuffer = streamBuffer(positionBytes);
    colorBuffer = streamBuffer(colorBytes);
}

void ParticleSystem::draw() {
    if (!shader || !positionData) return; // released
    if (!vao) upload();
    glBindVertexArray(vao.get());
    // Only the live part is copied: with count 3 that is 48 bytes of positions and 12 of colours.
    orphanAndFill(positionBuffer, positionBytes, GLsizeiptr(count) * 4 * sizeof(float), positionData.get());
    orphanAndFill(colorBuffer, colorBytes, GLsizeiptr(count) * 4, colorData.get());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Tested against the scene's depth but never writing it: a quad's transparent corners
    // would otherwise cut square holes into the specks drawn after it.
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_FALSE);
    shader->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : 0);
    shader->setInt("textureSampler", 0);
    const mat4 view = camera->getViewMatrix();
    // view is indexed column first, so these three values are row 0 of its rotation, the camera's
    // right axis in world space; row 1 below is its up axis. An identity view gives (1, 0, 0) and
    // (0, 1, 0).
    shader->setVec3("CameraRight_worldspace", vec3(view[0][0], view[1][0], view[2][0]));
    shader->setVec3("CameraUp_worldspace", vec3(view[0][1], view[1][1], view[2][1]));
    shader->setMat4("VP", camera->getViewProjectionMatrix());

    glEnableVertexAttribArray(0);
    // glVertexAttribPointer records whichever buffer is bound at the call, so each bind must come
    // directly before its pointer.
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer.get());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(0, 0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer.get());
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Divisor 1 steps this attribute once per instance, while the corners with divisor 0 step per
    // vertex; so all four corners share one speck's position and size.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer.get());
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

// Needs the context current if anything has been drawn, as the GL objects are deleted here.
void ParticleSystem::release() {
    positionData.reset();
    colorData.reset();
    colorBuffer.reset();
    positionBuffer.reset();
    billboardBuffer.reset();
    texture.reset();
    vao.reset();
    shader.reset();
}

void ParticleSystem::warmUp(std::shared_ptr<Shader> shader, Camera* camera) {
    if (!shader || camera == nullptr) return;
    ParticleSystem speck(std::move(shader), camera, vec3(0.0f), KeepPool{});
    // With the eye at the origin and front (0, 0, -1) the speck lands at (0, 0, 10), behind the
    // view. The arrays and count are filled by hand because update would spawn into the shared
    // pool.
    const vec3 behind = camera->getPosition() - camera->front * 10.0f;
    float* at = speck.positionData.get();
    at[0] = behind.x;
    at[1] = behind.y;
    at[2] = behind.z;
    at[3] = 1.0f;
    std::fill_n(speck.colorData.get(), 4, std::uint8_t{0});
    speck.count = 1;
    speck.draw();
    speck.release();
}
