// A burst of pale specks where a ghost hit the player: spawns into the shared particle pool
// and draws every live particle with one instanced call. Creating one touches no GL (the
// game's update makes them in headless tests too); the GL objects come with the first draw.
#pragma once

#include "core/Math.h"
#include "render/GlObjects.h"
#include "render/ParticlePool.h"

#include <cstdint>
#include <memory>

class Camera;
class Shader;
class SharedTexture;

class ParticleSystem {
public:
    ParticleSystem(std::shared_ptr<Shader> shader, Camera* camera, vec3 position);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    Camera* camera; // not owned
    vec3 position;
    std::shared_ptr<Shader> shader;
    gl::VertexArray vao;
    std::shared_ptr<const SharedTexture> texture;
    gl::Buffer billboardBuffer;
    gl::Buffer positionBuffer;
    gl::Buffer colorBuffer;
    int count = 0;
    float spawnRate = 6000.0f;
    std::unique_ptr<float[]> positionData;        // x, y, z, size per live particle
    std::unique_ptr<std::uint8_t[]> colorData;    // r, g, b, a per live particle

    void update(float dt);
    // Needs a current context.
    void draw();
    // Frees the arrays and GL objects and lets go of the shader; the object stays.
    void release();

    // Draws one speck behind camera, where clipping leaves nothing of it: the software
    // rasteriser builds the particle program's code now rather than in the frame of the first
    // burst. Leaves the particle pool alone. Needs a current context, in the scene pass.
    static void warmUp(std::shared_ptr<Shader> shader, Camera* camera);

private:
    struct KeepPool {};
    ParticleSystem(std::shared_ptr<Shader> shader, Camera* camera, vec3 position, KeepPool);
    void upload();
};
