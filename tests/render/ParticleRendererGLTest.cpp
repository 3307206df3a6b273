// Bursts drawn with the game's particle program on a real driver.
#include "ShaderDirFixture.h"

#include "render/ParticleRenderer.h"
#include "render/Shader.h"
#include "render/TextureCache.h"
#include "scene/FrameDescription.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// An eye at the origin looking down -z with a 45 degree square view.
struct LookingDownZ {
    vec3 position{0.0f};
    vec3 front{0.0f, 0.0f, -1.0f};
    mat4 view = glm::lookAt(vec3(0.0f), vec3(0.0f, 0.0f, -1.0f), vec3(0.0f, 1.0f, 0.0f));
    // Uses view, so it must stay declared after it: default member initialisers run in declaration
    // order.
    mat4 viewProjection = glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 100.0f) * view;
};

// One particle for burstOf(): its centre in world space and its size.
struct Speck {
    vec3 at;
    float size;
};

// Packs specks into the two flat arrays a burst holds: four floats (x, y, z, size) and four colour
// bytes each. They keep the order given, which is what lets a test draw a near speck before a far
// one.
ParticleBurst burstOf(std::initializer_list<Speck> specks) {
    ParticleBurst burst;
    for (const Speck& s : specks) {
        burst.positions.insert(burst.positions.end(), {s.at.x, s.at.y, s.at.z, s.size});
        // Appends four bytes of 255, which is opaque white.
        burst.colors.insert(burst.colors.end(), 4, 255);
    }
    return burst;
}

// Fixture holding the texture cache that the tests' renderers are built from.
class ParticleDraw : public testgl::GlTest {
protected:
    template <class Draw>
    GLuint drawCounted(Draw&& draw) {
        return testgl::primitivesDrawnBy(draw);
    }

    TextureCache textures;
};

// Draws an empty burst and then a large one with the same renderer, checks the state left behind,
// and finally destroys the renderer to see its buffer go.
TEST_F(ParticleDraw, EverySpeckOfABurstInOneInstancedDraw) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("particles.vert", "particles.frag");
    const LookingDownZ eye;
    // An optional, so that reset() can destroy the renderer while the GL context is still there to
    // ask about its buffer.
    std::optional<ParticleRenderer> renderer(std::in_place, shader, textures);
    EXPECT_EQ(drawCounted([&] { renderer->draw(ParticleBurst{}, eye.view, eye.viewProjection); }), 0u)
        << "nothing live yet: still a draw, of no instances";

    // More specks than the buffers first had room for.
    ParticleBurst many;
    // The x positions run from 0 to 0.49 and repeat every 50 specks. Overlap doesn't matter, since
    // triangles are counted and not pixels.
    for (int i = 0; i < 700; ++i) {
        many.positions.insert(many.positions.end(), {0.01f * float(i % 50), 0.0f, -3.0f, 0.1f});
        many.colors.insert(many.colors.end(), {200, 200, 255, 128});
    }
    EXPECT_EQ(drawCounted([&] { renderer->draw(many, eye.view, eye.viewProjection); }), 2u * 700)
        << "a strip of 4 corners is two triangles";
    EXPECT_EQ(testgl::takeDebugMessages(), std::vector<std::string>{}) << "the buffers took all 700";
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending stays on for the HUD to switch off";
    // The start values are ones the checks below reject, so a query that fails can't pass by
    // accident.
    GLint vao = -1, active = 0, enabled = 1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(active, GL_TEXTURE0);
    // Whether an attribute is enabled is stored in the vertex array, so the renderer's own has to
    // be bound to ask. The draw must have switched attribute 1 off again.
    glBindVertexArray(renderer->vertexArray());
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glBindVertexArray(0);
    EXPECT_EQ(enabled, 0);
    EXPECT_NE(renderer->texture(), nullptr) << "particle.png from the game's assets";
    // The draw leaves blending on, so it is switched off here for the tests that follow in the
    // same context.
    glDisable(GL_BLEND);

    // The name is kept because the accessor can't be called once the renderer has been reset.
    const GLuint buffer = renderer->positionBuffer();
    ASSERT_TRUE(glIsBuffer(buffer));
    renderer.reset();
    EXPECT_FALSE(glIsBuffer(buffer));
    // The renderer's share of the program went with it, leaving the local pointer as the sole
    // owner.
    EXPECT_EQ(shader.use_count(), 1);
}

// The warm-up draws one invisible speck behind the eye: the program runs once, and no pixel
// and no depth changes.
TEST_F(ParticleDraw, WarmUpDrawsOneSpeckThatChangesNothing) {
    ScopedWorkingDir inProject(projectDir());
    ParticleRenderer renderer(std::make_shared<Shader>("particles.vert", "particles.frag"), textures);
    const LookingDownZ eye;

    // With the depth test on and a clear colour other than black, a stray colour or depth write
    // would show up in the comparison.
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Returns five floats per pixel in one vector: first RGBA for the whole window, then the
    // depths, which start at width * height * 4.
    const auto readAll = [] {
        std::vector<float> pixels(testgl::WindowWidth * testgl::WindowHeight * 5);
        glReadPixels(0, 0, testgl::WindowWidth, testgl::WindowHeight, GL_RGBA, GL_FLOAT, pixels.data());
        glReadPixels(0, 0, testgl::WindowWidth, testgl::WindowHeight, GL_DEPTH_COMPONENT, GL_FLOAT,
                     pixels.data() + testgl::WindowWidth * testgl::WindowHeight * 4);
        return pixels;
    };
    const auto before = readAll();
    // The speck does reach the pipeline as two triangles, so the program really runs; that it
    // stays invisible is checked separately below.
    EXPECT_EQ(drawCounted([&] { renderer.warmUp(eye.position, eye.front, eye.view, eye.viewProjection); }), 2u);
    // Exact equality of floats is fair here, as both readings come from the same buffers with
    // nothing meant to change between them.
    EXPECT_TRUE(readAll() == before) << "the warm-up speck left a mark";
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// A near speck drawn before a far one (a new particle out of the far-to-near order): where
// the near quad's transparent corner lies over the far speck, the far speck must still show,
// and the burst leaves the depth buffer as the scene left it.
TEST_F(ParticleDraw, TransparentCornersCutNoHolesAndWriteNoDepth) {
    // Draws into its own 64 x 64 target, so that the pixel position worked out below holds
    // whatever the window's size is.
    ScopedWorkingDir inProject(projectDir());
    constexpr int Size = 64;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Size, Size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size, Size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Stops here if the target is incomplete, because pixels read from it would mean nothing.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, Size, Size);
    glEnable(GL_DEPTH_TEST);

    ParticleRenderer renderer(std::make_shared<Shader>("particles.vert", "particles.frag"), textures);
    const LookingDownZ eye;
    // Far speck straight behind the near quad's corner, where the sprite is fully transparent.
    auto drawSpecks = [&](std::initializer_list<Speck> specks) {
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask, so the second picture starts with a clean depth buffer
        // only if the draw before it turned depth writes back on.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.draw(burstOf(specks), eye.view, eye.viewProjection);
        std::vector<unsigned char> pixels(Size * Size * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // The far speck lies along 0.9 / 4 = 0.225, which at the near speck's depth of 2 is 0.45 off
    // the axis in x and y: over its corner and not its middle.
    const Speck nearSpeck{vec3(0, 0, -2), 1.0f};
    const Speck farSpeck{vec3(0.9f, 0.9f, -4), 1.2f};
    // The far speck alone is the reference; the second picture adds the near speck ahead of it in
    // the burst.
    const auto farAlone = drawSpecks({farSpeck});
    const auto nearFirst = drawSpecks({nearSpeck, farSpeck});

    // The far speck's centre: direction (0.225, 0.225, -1) with 45 degrees across 64 pixels.
    const int centre = static_cast<int>(Size / 2 + 0.225f / std::tan(glm::radians(22.5f)) * Size / 2);
    int lost = 0;
    // Checks a 5 x 5 patch, pixels 47 to 51 each way, well inside the far speck.
    for (int y = centre - 2; y <= centre + 2; ++y)
        for (int x = centre - 2; x <= centre + 2; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * Size + x) * 4;
            ASSERT_GT(farAlone[i], 100) << "the far speck is bright at " << x << ", " << y;
            // Counts a pixel as lost when its red fell by more than 8 of 255. A brighter one is
            // fine, since the near speck may add light of its own.
            lost += nearFirst[i] + 8 < farAlone[i];
        }
    EXPECT_EQ(lost, 0) << "pixels of the far speck hidden by the near quad's transparent corner";

    float depthValue = 0.0f;
    // The near speck is drawn over the middle pixel, so its depth would be below the cleared 1.0
    // if the draw had written any.
    glReadPixels(Size / 2, Size / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depthValue);
    EXPECT_EQ(depthValue, 1.0f) << "the near speck wrote depth";
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_TRUE(writes) << "depth writes are back on for whatever draws next";

    glDisable(GL_BLEND);
    // The window's framebuffer and viewport are put back, as later tests read and draw there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glViewport(0, 0, testgl::WindowWidth, testgl::WindowHeight);
}

} // namespace
