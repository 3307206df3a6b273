// The HDR targets, the full-screen quad, the six blur passes and the composite, run with the
// game's own GLSL on the real driver, checked by reading the pixels back.
#include "render/BloomPass.h"
#include "render/HdrFramebuffer.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

#include "ShaderDirFixture.h"
#include "support/GlContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int Size = 64;

std::vector<float> readTexture(GLuint texture, GLenum format, int channels)
{
    std::vector<float> pixels(static_cast<std::size_t>(Size * Size * channels));
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_FLOAT, pixels.data());
    return pixels;
}

GLint textureParameter(GLuint texture, GLenum parameter)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

GLint boundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

class PostProcessGLTest : public testgl::GlTest {};

TEST_F(PostProcessGLTest, HdrTargetsHaveTheirFormatsAndStayBound)
{
    ::testing::internal::CaptureStdout();
    HdrTargets hdr = createHdrFramebuffer(32, 16);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(hdr.framebuffer));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_TRUE(hdr.complete);
    GLint drawBuffers[2] = {};
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffers[0]);
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffers[1]);
    EXPECT_EQ(drawBuffers[0], GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffers[1], GL_COLOR_ATTACHMENT1);
    for (GLuint texture : {hdr.sceneColorTexture, hdr.brightColorTexture}) {
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB16F);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WIDTH), 32);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_HEIGHT), 16);
    }
    GLint depthFormat = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, hdr.depthStencilRenderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &depthFormat);
    EXPECT_EQ(depthFormat, GL_DEPTH24_STENCIL8);

    PingPongTargets pingpong = createPingPongFramebuffers(32, 16);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(pingpong.framebuffers[1]));
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong.framebuffers[i]);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(textureParameter(pingpong.textures[i], GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16F);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    destroyHdrFramebuffer(hdr);
    EXPECT_EQ(hdr.framebuffer, 0u);
    glDeleteFramebuffers(2, pingpong.framebuffers);
    glDeleteTextures(2, pingpong.textures);
}

TEST_F(PostProcessGLTest, IncompleteFramebufferIsReportedAndStartUpGoesOn)
{
    ::testing::internal::CaptureStdout();
    HdrTargets hdr = createHdrFramebuffer(0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Framebuffer error: " + std::to_string(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT) + "\n");
    EXPECT_NE(hdr.framebuffer, 0u);
    EXPECT_FALSE(hdr.complete); // the caller makes it a start-up failure
    destroyHdrFramebuffer(hdr);
}

TEST_F(PostProcessGLTest, FullScreenQuadCoversClipSpaceWithMatchingUv)
{
    const GLuint vao = createFullScreenQuad();
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(vao));

    struct Attribute {
        GLuint index;
        GLint size;
        std::uintptr_t offset;
    };
    GLint buffer = 0;
    for (const Attribute& a : {Attribute{0, 2, 0}, Attribute{1, 2, 8}}) {
        GLint enabled = 0, size = 0, stride = 0;
        void* offset = nullptr;
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribPointerv(a.index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(size, a.size);
        EXPECT_EQ(stride, 16);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), a.offset);
    }

    std::array<float, 24> v{};
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    ASSERT_EQ(bytes, 96);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 96, v.data());
    float area = 0.0f;
    for (int t = 0; t < 2; ++t) {
        const float* a = &v[t * 12];
        const float* b = a + 4;
        const float* c = a + 8;
        // Counter-clockwise, so face culling keeps them.
        area += 0.5f * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    EXPECT_FLOAT_EQ(area, 4.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::abs(v[i * 4]), 1.0f);
        EXPECT_EQ(std::abs(v[i * 4 + 1]), 1.0f);
        EXPECT_EQ(v[i * 4 + 2], (v[i * 4] + 1.0f) / 2.0f);
        EXPECT_EQ(v[i * 4 + 3], (v[i * 4 + 1] + 1.0f) / 2.0f);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
}

// The scene and the programs of the post-processing passes, at Size x Size.
class BloomGLTest : public PostProcessGLTest {
protected:
    void SetUp() override
    {
        PostProcessGLTest::SetUp();
        if (IsSkipped())
            return;
        cwd_.emplace(projectDir());
        const ShaderSetFiles files = shaderSetFiles(false);
        blur_.emplace(files.blur.vertex, files.blur.fragment);
        blur_->use();
        blur_->setUniform("screenTexture", 0);
        composite_.emplace(files.composite.vertex, files.composite.fragment);
        composite_->use();
        composite_->setUniform("screenTexture", 0);
        composite_->setUniform("bloomTexture", 1);
        quad_ = createFullScreenQuad();
        hdr_ = createHdrFramebuffer(Size, Size);
        pingpong_ = createPingPongFramebuffers(Size, Size);
        glViewport(0, 0, Size, Size);
    }
    void TearDown() override
    {
        if (blur_) {
            destroyHdrFramebuffer(hdr_);
            glDeleteFramebuffers(2, pingpong_.framebuffers);
            glDeleteTextures(2, pingpong_.textures);
            glDeleteVertexArrays(1, &quad_);
            blur_.reset();
            composite_.reset();
        }
        PostProcessGLTest::TearDown();
    }

    // Fills the bright attachment: background everywhere, value in a square of side `side`.
    void paintBright(float background, float value, int side)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, hdr_.framebuffer);
        const float bg[4] = {background, background, background, 1.0f};
        glClearBufferfv(GL_COLOR, 1, bg);
        glEnable(GL_SCISSOR_TEST);
        glScissor((Size - side) / 2, (Size - side) / 2, side, side);
        const float spot[4] = {value, value, value, 1.0f};
        glClearBufferfv(GL_COLOR, 1, spot);
        glDisable(GL_SCISSOR_TEST);
    }

    std::optional<ScopedWorkingDir> cwd_;
    std::optional<Shader> blur_;
    std::optional<Shader> composite_;
    GLuint quad_ = 0;
    HdrTargets hdr_;
    PingPongTargets pingpong_;
};

float red(const std::vector<float>& rgba, int x, int y) { return rgba[static_cast<std::size_t>((y * Size + x) * 4)]; }

TEST_F(BloomGLTest, SixPassesSpreadABrightSpotEvenlyAndKeepItsEnergy)
{
    // Stale contents of the ping-pong textures must not reach the result.
    for (GLuint fb : pingpong_.framebuffers) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        const float junk[4] = {100.0f, 100.0f, 100.0f, 1.0f};
        glClearBufferfv(GL_COLOR, 0, junk);
    }
    paintBright(0.0f, 8.0f, 4);
    EXPECT_TRUE(blurBrightPart(*blur_, quad_, hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(pingpong_.framebuffers[0]));

    const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
    const int c = Size / 2; // the spot covers c-2 .. c+1
    EXPECT_LT(red(out, c, c), 8.0f);
    EXPECT_GT(red(out, c, c), 0.5f);
    EXPECT_GT(red(out, c + 6, c), 0.01f) << "light reaches beyond the spot";
    EXPECT_GT(red(out, c, c + 6), 0.01f);
    EXPECT_LT(red(out, c + 6, c), red(out, c + 3, c));
    EXPECT_NEAR(red(out, c + 5, c), red(out, c - 6, c), 1e-3f) << "symmetric about the spot's centre";
    EXPECT_NEAR(red(out, c, c + 5), red(out, c + 5, c), 1e-3f) << "same spread both ways";
    EXPECT_EQ(red(out, 2, 2), 0.0f) << "far corners stay dark";
    double sum = 0.0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            sum += red(out, x, y);
    EXPECT_NEAR(sum, 8.0 * 16.0, 8.0 * 16.0 * 0.03);
}

TEST_F(BloomGLTest, UntouchedClearGreyDoesNotGlowNorHaloTheEdgesOfWhatWasDrawn)
{
    // Sky all around a dark silhouette: the edge between them must not glow either.
    paintBright(0.45f, 0.0f, 16);
    blurBrightPart(*blur_, quad_, hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures);
    const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
    float brightest = 0.0f;
    for (std::size_t i = 0; i < out.size(); i += 4)
        brightest = std::max({brightest, out[i], out[i + 1], out[i + 2]});
    EXPECT_EQ(brightest, 0.0f);
}

TEST_F(BloomGLTest, NonFiniteBrightTexelsCountAsBlackInsteadOfSpreading)
{
    // One lighting fault (a NaN, an overflow) must not become a black or white square.
    for (float fault : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        paintBright(0.0f, fault, 4);
        blurBrightPart(*blur_, quad_, hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures);
        const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
        int nonZero = 0;
        for (std::size_t i = 0; i < out.size(); i += 4)
            nonZero += !(out[i] == 0.0f && out[i + 1] == 0.0f && out[i + 2] == 0.0f);
        EXPECT_EQ(nonZero, 0) << "fault " << fault;
    }
}

// Scene value, bloom value, and the displayed range the composite must land in.
struct CompositeCase {
    const char* what;
    float scene;
    float bloom;
    float low;
    float high;
};

TEST_F(BloomGLTest, CompositeToneMapsIntoTheDisplayRange)
{
    const CompositeCase cases[] = {
        {"black stays black", 0.0f, 0.0f, 0.0f, 0.0f},
        {"sky the scene never drew is dark night mist", 0.45f, 0.0f, 0.02f, 0.15f},
        {"a white surface is bright but not clipped", 1.0f, 0.0f, 0.8f, 0.97f},
        {"a dim surface keeps its detail", 0.05f, 0.0f, 0.15f, 0.4f},
        {"bloom alone lights a dark pixel", 0.0f, 1.0f, 0.5f, 0.95f},
        {"very bright HDR rolls off below one", 50.0f, 50.0f, 0.97f, 1.0f},
    };
    const GLuint target = pingpong_.framebuffers[1];
    for (const CompositeCase& c : cases) {
        SCOPED_TRACE(c.what);
        glBindFramebuffer(GL_FRAMEBUFFER, hdr_.framebuffer);
        const float scene[4] = {c.scene, c.scene, c.scene, 1.0f};
        glClearBufferfv(GL_COLOR, 0, scene);
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong_.framebuffers[0]);
        const float bloom[4] = {c.bloom, c.bloom, c.bloom, 1.0f};
        glClearBufferfv(GL_COLOR, 0, bloom);

        glBindFramebuffer(GL_FRAMEBUFFER, target);
        compositeScene(*composite_, quad_, hdr_.sceneColorTexture, pingpong_.textures[0]);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE1);
        const std::vector<float> out = readTexture(pingpong_.textures[1], GL_RGBA, 4);
        const float shown = red(out, Size / 2, Size / 2);
        EXPECT_GE(shown, c.low);
        EXPECT_LE(shown, c.high);
    }
}

} // namespace
