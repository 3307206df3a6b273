/*
 * Checks what a Framework sets up on a live GL context and what it gives back when it ends. Its
 * constructor looks at the current program: with none bound it makes its own red one and binds it,
 * otherwise it keeps the caller's and has no default shader. The built-in mesh is made in both
 * cases. The mesh is checked by drawing it and by reading its buffers back, and the last test
 * watches the GL names after destruction.
 */
#include "render/Framework.h"

#include "support/GlContext.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

class FrameworkGLTest : public testgl::GlTest {};

TEST_F(FrameworkGLTest, StartUpMakesTheRedDebugProgramCurrentAndDrawsTheMeshWithIt)
{
    ASSERT_TRUE(frameworkContextReady());
    const Framework framework;
    // Every later line reads through this pointer, so a null one has to end the test here.
    ASSERT_NE(framework.defaultShader(), nullptr);
    EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(framework.defaultShader()->program));
    // 1728 indices are 576 triangles.
    EXPECT_EQ(framework.builtinMeshIndexCount(), 1728);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // No program is bound here on purpose: the draw has to work with the one the constructor left
    // current.
    glBindVertexArray(framework.builtinMeshVao());
    glDrawElements(GL_TRIANGLES, framework.builtinMeshIndexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // One pixel beside the window's centre is enough: the clear was black, so 255 in red can only
    // come from the mesh.
    glReadPixels(testgl::WindowWidth / 2 - 1, testgl::WindowHeight / 2 - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(FrameworkGLTest, BuiltinMeshHas512DistinctPositionsAllUsedByItsIndices)
{
    const Framework framework;
    // The index buffer binding is part of the vertex array's state, so binding the array is what
    // makes the size query below reach the mesh's indices.
    glBindVertexArray(framework.builtinMeshVao());
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // 1728 indices of 4 bytes. The read below copies this many bytes into the vector, so a
    // mismatch must stop the test before it.
    ASSERT_EQ(bytes, 6912);
    std::vector<std::uint32_t> indices(1728);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices.data());
    glBindVertexArray(0);

    glBindBuffer(GL_ARRAY_BUFFER, framework.builtinMeshVertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // 512 positions of three 4-byte floats: 512 x 12 = 6144, or 1536 floats.
    ASSERT_EQ(bytes, 6144);
    std::vector<float> positions(1536);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, positions.data());

    EXPECT_LT(*std::max_element(indices.begin(), indices.end()), 512u);
    // With the largest index below 512, 512 different values mean that no vertex goes unused.
    EXPECT_EQ(std::set<std::uint32_t>(indices.begin(), indices.end()).size(), 512u);
    std::set<std::tuple<float, float, float>> distinct;
    for (std::size_t i = 0; i < positions.size(); i += 3)
        distinct.emplace(positions[i], positions[i + 1], positions[i + 2]);
    EXPECT_EQ(distinct.size(), 512u);
    for (std::size_t t = 0; t < indices.size(); t += 3)
        EXPECT_TRUE(indices[t] != indices[t + 1] && indices[t + 1] != indices[t + 2] && indices[t] != indices[t + 2])
            << "degenerate triangle " << t / 3;
}

TEST_F(FrameworkGLTest, ACurrentProgramIsLeftAloneAndNoDefaultIsMade)
{
    Shader mine;
    mine.use();
    // Declared after the bound shader, so it is built while that program is current and destroyed
    // before it.
    const Framework framework;
    EXPECT_EQ(framework.defaultShader(), nullptr);
    EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(mine.program));
    EXPECT_NE(framework.builtinMeshVao(), 0u);
}

TEST_F(FrameworkGLTest, WithoutACurrentContextTheCheckSaysSoAndFails)
{
    GLFWwindow* window = glfwGetCurrentContext();
    // The context is current per thread; it is put back before the expectations so that the
    // fixture's teardown has one again.
    glfwMakeContextCurrent(nullptr);
    ::testing::internal::CaptureStdout();
    const bool ready = frameworkContextReady();
    const std::string output = ::testing::internal::GetCapturedStdout();
    glfwMakeContextCurrent(window);
    EXPECT_FALSE(ready);
    EXPECT_EQ(output, "No context available. Exiting.\n");
}

TEST_F(FrameworkGLTest, ItsEndDeletesTheMeshAndTheDefaultProgram)
{
    auto framework = std::make_unique<Framework>();
    ASSERT_NE(framework->defaultShader(), nullptr);
    // The names are copied out now because the object that holds them is gone after the reset.
    const GLuint program = framework->defaultShader()->program;
    const GLuint vertexBuffer = framework->builtinMeshVertexBuffer();
    const GLuint indexBuffer = framework->builtinMeshIndexBuffer();
    const GLuint vao = framework->builtinMeshVao();
    framework.reset();
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsBuffer(vertexBuffer));
    EXPECT_FALSE(glIsBuffer(indexBuffer));
    EXPECT_FALSE(glIsVertexArray(vao));
    // GL keeps a deleted program alive while it is current, so the program check above also
    // depends on it having been unbound.
    EXPECT_EQ(testgl::currentProgram(), 0);
}

} // namespace
