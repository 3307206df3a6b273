// The HUD drawers with the game's text program and images on a real driver.
#include "ShaderDirFixture.h"

#include "render/Hud.h"
#include "render/Shader.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HudDraw : public testgl::GlTest {
protected:
    template <typename Draw>
    GLuint trianglesOf(Draw draw) {
        GLuint query = 0, primitives = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        draw();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }
};

TEST_F(HudDraw, TextAndHeartsDrawTwoTrianglesEachAndLeaveBlendingOff) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("text2d.vert", "text2d.frag");
    initText(shader);
    initHearts(shader);
    glEnable(GL_BLEND); // as the particles leave it

    EXPECT_EQ(trianglesOf([] { printText("Murkhollow", 40, 350, 60); }), 20u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(trianglesOf([] { drawHearts(740, 10, 40, 3); }), 6u);
    EXPECT_EQ(trianglesOf([] { printText("", 20, 20, 18); }), 0u);

    GLint sampler = -1, vao = -1;
    glGetUniformiv(shader->program, glGetUniformLocation(shader->program, "textureSampler"), &sampler);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(sampler, 0);
    EXPECT_EQ(vao, 0);

    cleanupText();
    cleanupHearts();
    EXPECT_EQ(shader.use_count(), 1) << "the drawers let go of the program at clean-up";
}

} // namespace
