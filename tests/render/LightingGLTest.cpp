// The lit scene programs stay finite where the light lines up with the eye or grazes the
// surface: a NaN there once showed as a black square that the bloom spread further.
#include "ShaderDirFixture.h"

#include "render/Shader.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Side in pixels of the square targets that each program draws into.
constexpr int LitSize = 64;

// One arrangement of surface and lights. The eye and the quad's corners are the same for all
// cases; only the normal and the two lights change.
struct LightingCase {
    const char* name;
    vec3 normal;        // of the whole quad
    vec3 lanternAt;     // point light position
    vec3 moonDirection; // the way the directional light travels
    // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
    // its raw bytes.
    friend void PrintTo(const LightingCase& c, std::ostream* os) { *os << c.name; }
};

// The eye at (0, 0, 1.2) looks at a quad filling the view in the plane z = 0.
const vec3 Eye(0.0f, 0.0f, 1.2f);

// Each case pushes a dot product or a vector length to its limit. When l = -v, the sum l + v is
// zero and normalizing it divides by zero; with the light in the surface's own plane, dot(n, l) is
// 0; with the normal turned away, the products with n go negative.
const LightingCase lightingCases[] = {
    // The lantern in the eye and the moon straight behind it: l = v at every pixel, so
    // dot(h, v) rounds to either side of 1.
    {"lightBehindTheEye", vec3(0, 0, 1), Eye, vec3(0, 0, -1)},
    // The moon shining into the eye from behind the quad: l = -v at its centre.
    {"lightFacingTheEye", vec3(0, 0, 1), vec3(0, 0, -1.2f), vec3(0, 0, 1)},
    {"normalAcrossTheView", vec3(1, 0, 0), Eye, vec3(0, 0, -1)},
    {"lightsGrazingTheSurface", vec3(0, 0, 1), vec3(5, 0, 0), vec3(1, 0, 0)},
    {"surfaceFacingAway", vec3(0, 0, -1), Eye, vec3(0, 0, -1)},
};

const char* const litFragmentFiles[] = {"pbr.frag",     "pbr_fog.frag",  "texture.frag",
                                        "texture_fog.frag", "texture_all.frag", "texture_bloom.frag"};

// Runs under a GL context and takes one arrangement per instance.
class LightingGLTest : public testgl::GlTest, public ::testing::WithParamInterface<LightingCase> {};

// Both outputs of one program over the quad, as floats.
std::array<std::vector<float>, 2> renderLit(const std::string& fragmentFile, const LightingCase& c)
{
    // Builds its own framebuffer, quad and program on each call and deletes them at the end, so no
    // case sees pixels of another.
    GLuint framebuffer = 0, depth = 0;
    GLuint targets[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(2, targets);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        // A 32-bit float format keeps NaN, infinity and values above 1 as the shader wrote them; a
        // normalized format could not store them and would hide what is looked for.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, LitSize, LitSize, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, targets[i], 0);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, LitSize, LitSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A new framebuffer object writes to its first colour attachment only; without this call the
    // second output would be dropped and its check would see just the clear value.
    glDrawBuffers(2, buffers);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, LitSize, LitSize);
    // Zero in alpha as well, so that any value above zero read back later was written by the quad.
    const float black[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 0, black);
    glClearBufferfv(GL_COLOR, 1, black);

    // position, normal, uv
    std::vector<float> vertices;
    // Two triangles from -1 to 1. The eye is 1.2 away with a 60 degree field of view, so it sees
    // 1.2 x tan 30 = 0.69 to each side, and the quad covers every pixel.
    for (const vec2 corner : {vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1)}) {
        vertices.insert(vertices.end(), {corner.x, corner.y, 0.0f, c.normal.x, c.normal.y, c.normal.z,
                                         (corner.x + 1) / 2, (corner.y + 1) / 2});
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));

    {
        // The inner block ends the shader's life before the readback and the cleanup, while the
        // context is still in use here.
        Shader shader("texture.vert", fragmentFile);
        shader.use();
        const mat4 view = glm::lookAt(Eye, vec3(0), vec3(0, 1, 0));
        shader.setUniform("viewProjMatrix", glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 10.0f) * view);
        shader.setUniform("modelMatrix", mat4(1.0f));
        // Identity matrices leave the case's normal and the lights in one world space, so the
        // alignments set up in the table reach the shader unrotated.
        shader.setUniform("normalMatrix", mat3(1.0f));
        shader.setUniform("camera_world", Eye);
        shader.setUniform("dirL.color", vec3(1.0f));
        shader.setUniform("dirL.direction", c.moonDirection);
        shader.setUniform("pointL.color", vec3(8.0f));
        shader.setUniform("pointL.position", c.lanternAt);
        shader.setUniform("pointL.attenuation", vec3(1.0f, 0.14f, 0.07f));
        shader.setUniform("textureAvailable", 0);
        shader.setUniform("diffuseColor", vec3(0.6f));
        shader.setUniform("ambientColor", vec3(0.2f));
        shader.setUniform("specularColor", vec3(1.0f));
        shader.setUniform("materialCoefficients", vec3(0.1f, 0.7f, 0.5f));
        shader.setUniform("specularAlpha", 32.0f);
        // The case with the reversed normal changes only the attribute, not the winding. With
        // culling off the quad is drawn whatever state was left before.
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    std::array<std::vector<float>, 2> out;
    for (int i = 0; i < 2; ++i) {
        out[i].resize(LitSize * LitSize * 4);
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        // Reads the texture itself rather than the framebuffer, so both outputs are fetched the
        // same way: 64 x 64 x 4 = 16384 floats each.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, out[i].data());
    }
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, targets);
    glDeleteRenderbuffers(1, &depth);
    return out;
}

TEST_P(LightingGLTest, EveryLitProgramWritesOnlyFiniteColours)
{
    // Has to outlive the loop, since every pass builds a program from file names again.
    ScopedWorkingDir inProject(projectDir());
    for (const char* fragment : litFragmentFiles) {
        const auto outputs = renderLit(fragment, GetParam());
        for (int target = 0; target < 2; ++target) {
            int nonFinite = 0;
            int lit = 0;
            for (float value : outputs[target]) {
                // Counts instead of stopping at the first, so a failure tells a single bad pixel
                // from a whole bad region.
                nonFinite += !std::isfinite(value);
                // A comparison with NaN is false, so broken values are not counted as lit.
                lit += value > 0.0f;
            }
            EXPECT_EQ(nonFinite, 0) << fragment << ", output " << target;
            if (target == 0) {
                // Guards against passing on an empty picture, where all values are finite zeros.
                // Alpha alone adds at most one value a pixel, 4096 in all, so more than that needs
                // positive colour too. The second output may rightly be black and is checked for
                // finiteness only.
                EXPECT_GT(lit, LitSize * LitSize) << fragment << ": the quad was drawn";
            }
        }
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lighting, LightingGLTest, ::testing::ValuesIn(lightingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
