// A burst drawn with the game's particle program on a real driver.
#include "ShaderDirFixture.h"

#include "app/Camera.h"
#include "core/Random.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ParticleDraw : public testgl::GlTest {
protected:
    // Counts the primitives generated while draw() runs, which for an instanced draw covers all
    // instances together.
    GLuint drawCounted(ParticleSystem& burst) {
        GLuint query = 0, primitives = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        burst.draw();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        // Asking for the result waits until the GPU has finished the draw, so no polling is
        // needed.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }
};

// Takes one burst from empty, through its first step and a draw, to release().
TEST_F(ParticleDraw, EveryLiveParticleInOneInstancedDrawThenRelease) {
    ScopedWorkingDir inProject(projectDir());
    core::resetRand();
    auto shader = std::make_shared<Shader>("particles.vert", "particles.frag");
    Camera camera(45.0, 1.0, 0.1, 100.0, true);
    ParticleSystem burst(shader, &camera, vec3(0, 0, -3));
    EXPECT_EQ(drawCounted(burst), 0u) << "nothing live yet: still a draw, of no instances";

    // One step of a sixtieth of a second brings 95 particles to life, so the draw below must give
    // 190 triangles.
    burst.update(1.0f / 60);
    ASSERT_EQ(burst.count, 95);
    EXPECT_EQ(drawCounted(burst), 2u * 95) << "a strip of 4 corners is two triangles";
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending stays on for the HUD to switch off";
    GLint vao = -1, active = 0, enabled = 1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(active, GL_TEXTURE0);
    // The enabled flag is part of the vertex array, so the burst's own must be bound before asking
    // about attribute 1.
    glBindVertexArray(burst.vao.get());
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glBindVertexArray(0);
    EXPECT_EQ(enabled, 0);
    EXPECT_NE(burst.texture, nullptr) << "particle.png from the game's assets";

    const GLuint buffer = burst.positionBuffer.get();
    ASSERT_TRUE(glIsBuffer(buffer));
    // Frees the GL objects and lets go of the program while the burst object itself lives on, so
    // its members can still be read below.
    burst.release();
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_EQ(burst.shader, nullptr);
    EXPECT_EQ(shader.use_count(), 1);
    glDisable(GL_BLEND);
}

} // namespace
