// The HDR targets, the full-screen quad, the six blur passes and the composite, run with the
// game's own GLSL on the real driver, checked by reading the pixels back.
#include "render/BloomChain.h"
#include "render/BloomPass.h"
#include "render/FrameTargets.h"
#include "render/FullScreenQuad.h"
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
#include <utility>
#include <limits>
#include <vector>

namespace {

constexpr int Size = 64;

// Reads level 0 as floats, bottom row first. glGetTexImage writes the whole level, so width and
// height must be the texture's real size or the vector would be overrun. The texture stays bound
// on the active unit.
std::vector<float> readTexture(GLuint texture, GLenum format, int channels, int width = Size, int height = Size)
{
    std::vector<float> pixels(static_cast<std::size_t>(width * height * channels));
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_FLOAT, pixels.data());
    return pixels;
}

// Queries level 0 and, like readTexture(), leaves the texture bound on the active unit.
GLint textureParameter(GLuint texture, GLenum parameter)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

// GL_FRAMEBUFFER_BINDING is the draw binding, so this tells where the next draw would go.
GLint boundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

class PostProcessGLTest : public testgl::GlTest {};

// Creates the scene targets and the ping-pong pair, and checks formats, sizes, which framebuffer
// each call leaves bound, and that nothing was printed on the way.
TEST_F(PostProcessGLTest, HdrTargetsHaveTheirFormatsAndStayBound)
{
    ::testing::internal::CaptureStdout();
    // Width and height differ, so swapped arguments would show in the size checks.
    HdrTargets hdr = createHdrFramebuffer(32, 16);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(hdr.framebuffer));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_TRUE(hdr.complete);
    // Draw buffers are state of the bound framebuffer, so they are read while the scene target is
    // still the bound one.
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
    // The pair is made in order, so the second framebuffer is the one left bound.
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(pingpong.framebuffers[1]));
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong.framebuffers[i]);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(textureParameter(pingpong.textures[i], GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16F);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    destroyHdrFramebuffer(hdr);
    // Destroying also sets the name to 0, so the struct doesn't keep a name that GL may hand out
    // again.
    EXPECT_EQ(hdr.framebuffer, 0u);
    glDeleteFramebuffers(2, pingpong.framebuffers);
    glDeleteTextures(2, pingpong.textures);
}

// A failure to complete is printed and flagged but doesn't throw: the caller gets a struct with
// real names in it and decides what to do.
TEST_F(PostProcessGLTest, IncompleteFramebufferIsReportedAndStartUpGoesOn)
{
    ::testing::internal::CaptureStdout();
    // Images of size zero can't be attached as complete, which gives a reliable failure on any
    // driver.
    HdrTargets hdr = createHdrFramebuffer(0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Framebuffer error: " + std::to_string(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT) + "\n");
    EXPECT_NE(hdr.framebuffer, 0u);
    EXPECT_FALSE(hdr.complete); // the caller makes it a start-up failure
    // Incomplete targets still own GL objects and are destroyed in the same way as complete ones.
    destroyHdrFramebuffer(hdr);
}

// A dark silhouette with a slanted edge against glowing sky, drawn into a scene target of the
// given samples and resolved; the scene and bright textures read back.
struct DrawnEdge {
    // Both vectors hold three floats per pixel, Size x Size, bottom row first.
    std::vector<float> scene;
    std::vector<float> bright;
};

// Clears both attachments to white, draws one black triangle over them, resolves, and reads both
// textures back. 0 samples stands for the plain single-sampled target. The viewport stays at Size
// x Size and the depth test off.
DrawnEdge drawSlantedEdge(int samples)
{
    static const std::string vertex =
        "#version 430 core\nlayout(location = 0) in vec2 position;\nvoid main() { gl_Position = vec4(position, 0, 1); }";
    // Output locations 0 and 1 go to the scene and bright attachments, so the silhouette lands in
    // both at once.
    static const std::string fragment = "#version 430 core\nlayout(location = 0) out vec4 scene;\n"
                                        "layout(location = 1) out vec4 bright;\n"
                                        "void main() { scene = vec4(0, 0, 0, 1); bright = vec4(0, 0, 0, 1); }";
    Shader silhouette(InlineSources{}, vertex, fragment);
    HdrTargets hdr = createHdrFramebuffer(Size, Size, samples);
    EXPECT_TRUE(hdr.complete) << samples << " samples";
    glViewport(0, 0, Size, Size);
    const float sky[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The clears depend on the scene target being left bound by createHdrFramebuffer(); the second
    // argument picks the draw buffer.
    glClearBufferfv(GL_COLOR, 0, sky);
    glClearBufferfv(GL_COLOR, 1, sky);
    glDisable(GL_DEPTH_TEST);
    // The long side runs from (-1, 0.6) down to (1, -1), so it drops 1.6 / 2 * 64 = 51.2 rows
    // across the 64 columns. Such a slope cuts pixels at many different fractions of their area.
    const float corners[6] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 0.6f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    silhouette.use();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Must come before the textures are read: with samples, the picture is in the multisampled
    // target until it is resolved into them.
    resolveHdrFramebuffer(hdr);
    // Both textures are copied to memory here, ahead of the destroy call that frees them.
    DrawnEdge edge{readTexture(hdr.sceneColorTexture, GL_RGB, 3), readTexture(hdr.brightColorTexture, GL_RGB, 3)};
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    destroyHdrFramebuffer(hdr);
    return edge;
}

int pixelsBetweenBlackAndWhite(const std::vector<float>& rgb)
{
    int between = 0;
    // Looks at red alone, which is enough for a grey picture. The margins of 0.02 keep rounding
    // near pure black or white from counting as a soft pixel.
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        between += rgb[i] > 0.02f && rgb[i] < 0.98f;
    return between;
}

// Antialiasing off draws today's single-sampled picture: every pixel the silhouette's or the
// sky's, exactly. With samples the slanted edge (crossing all 64 columns) gets pixels in
// between, in both attachments, while the inside and the far sky keep their exact values.
TEST_F(PostProcessGLTest, SamplesSoftenOnlyTheEdgesOfWhatTheSceneDraws)
{
    // The sample count with the lowest and highest number of in-between pixels allowed.
    struct Case {
        int samples;
        int fewestSoft;
        int mostSoft;
    };
    // 16 as the game asks for it: no more than the driver draws.
    const int most = supportedSamples(16);
    EXPECT_GE(most, 4) << "GL 4.3 guarantees four";
    // Without samples no soft pixel is allowed. With them, between 32 and 256 are: at least one
    // for every other column, at most four per column.
    for (const Case c : {Case{0, 0, 0}, Case{2, Size / 2, 4 * Size}, Case{most, Size / 2, 4 * Size}}) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples");
        const DrawnEdge edge = drawSlantedEdge(c.samples);
        for (const std::vector<float>* attachment : {&edge.scene, &edge.bright}) {
            const int soft = pixelsBetweenBlackAndWhite(*attachment);
            EXPECT_GE(soft, c.fewestSoft);
            EXPECT_LE(soft, c.mostSoft);
            // Texel 0 is the bottom left corner and texel 64 * 64 - 1 = 4095 the top right, whose
            // red is at float 4095 * 3. Both lie far from the edge, so they must be exact.
            EXPECT_EQ((*attachment)[0], 0.0f) << "inside, bottom left";
            EXPECT_EQ((*attachment)[static_cast<std::size_t>(Size * Size - 1) * 3], 1.0f) << "sky, top right";
        }
    }
    EXPECT_TRUE(testgl::takeDebugMessages().empty());
}

// Scene and bloom sizes from the window and the render quality, and what a scene pass starts
// from: today's grey where nothing is blended, else the night mist the composite shows for it.
TEST_F(PostProcessGLTest, FrameTargetsFollowTheWindowAndTheRenderQuality)
{
    struct Case {
        const char* what;
        PixelSize window;
        RenderQuality quality;
        PixelSize scene;
        PixelSize bloom;
        float sceneClear;
        float brightClear;
    };
    // Fractions end up as whole pixels, never below 1: 63 x 41 halves to 32 x 21, 5 x 3 at scale
    // 0.5 becomes 3 x 2 and its bloom 2 x 1, and 3 x 2 at 0.25 becomes 1 x 1. The grey 0.45 is
    // expected for one combination alone, with no samples, full scale and full bloom; the other
    // rows clear to mist and leave the bright part black.
    const Case cases[] = {
        {"as designed", {64, 40}, {0, 1.0f, BloomQuality::Full}, {64, 40}, {64, 40}, 0.45f, 0.45f},
        {"antialiased", {64, 40}, {4, 1.0f, BloomQuality::Full}, {64, 40}, {64, 40}, 0.010f, 0.0f},
        {"half bloom of an odd size", {63, 41}, {0, 1.0f, BloomQuality::Half}, {63, 41}, {32, 21}, 0.010f, 0.0f},
        {"software settings", {64, 40}, {0, 0.5f, BloomQuality::Half}, {32, 20}, {16, 10}, 0.010f, 0.0f},
        {"never below a pixel", {3, 2}, {0, 0.25f, BloomQuality::Half}, {1, 1}, {1, 1}, 0.010f, 0.0f},
        {"chain", {64, 40}, {0, 1.0f, BloomQuality::Chain}, {64, 40}, {32, 20}, 0.010f, 0.0f},
        {"chain of a tiny scaled scene", {5, 3}, {0, 0.5f, BloomQuality::Chain}, {3, 2}, {2, 1}, 0.010f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTargets targets(c.window, c.quality);
        // Stops the case here, as sizes and pixels of incomplete targets would mean nothing.
        ASSERT_TRUE(targets.complete());
        EXPECT_EQ(targets.window(), c.window);
        EXPECT_EQ(targets.scene(), c.scene);
        EXPECT_EQ(targets.bloom(), c.bloom);
        EXPECT_EQ(textureParameter(targets.hdr().sceneColorTexture, GL_TEXTURE_WIDTH), c.scene.width);
        const bool chain = c.quality.bloom == BloomQuality::Chain;
        // One texture of whichever family this quality uses; its size stands for the bloom size.
        // The other family isn't made, and its names are 0.
        const GLuint glow = chain ? targets.chain().textures[0] : targets.pingpong().textures[1];
        EXPECT_EQ(textureParameter(glow, GL_TEXTURE_WIDTH), c.bloom.width);
        EXPECT_EQ(textureParameter(glow, GL_TEXTURE_HEIGHT), c.bloom.height);
        EXPECT_EQ(targets.pingpong().framebuffers[0] != 0, !chain) << "the ping-pong pair only where it is used";
        EXPECT_EQ(targets.chain().framebuffers[0] != 0, chain);

        // Sets the viewport to the scene's size and clears the scene target, which may be smaller
        // than the window.
        targets.beginScene();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.scene.width);
        EXPECT_EQ(viewport[3], c.scene.height);
        // Brings the antialiased case into the textures too, so all cases are read back the same
        // way.
        resolveHdrFramebuffer(targets.hdr());
        // Red of the bottom left texel. Nothing is drawn after the clear, so one texel speaks for
        // the whole picture.
        const auto first = [&](GLuint texture) {
            return readTexture(texture, GL_RGB, 3, c.scene.width, c.scene.height)[0];
        };
        // The tolerance is there because half-float textures can't hold 0.45 or 0.010 exactly.
        EXPECT_NEAR(first(targets.hdr().sceneColorTexture), c.sceneClear, 1e-3f);
        EXPECT_NEAR(first(targets.hdr().brightColorTexture), c.brightClear, 1e-3f);
    }
    EXPECT_TRUE(testgl::takeDebugMessages().empty());
}

// A resize makes the targets anew: the old framebuffers are gone, the new ones complete.
TEST_F(PostProcessGLTest, ReplacedFrameTargetsFreeTheOldFramebuffers)
{
    // Four samples, so that there is a multisampled framebuffer whose fate can be followed.
    FrameTargets targets({64, 40}, {4, 1.0f, BloomQuality::Full});
    const GLuint oldScene = targets.hdr().multisampleFramebuffer;
    const GLuint oldBloom = targets.pingpong().framebuffers[0];
    ASSERT_TRUE(glIsFramebuffer(oldScene));
    // The new targets are built before the assignment lets go of the old ones, so for a moment
    // both sets exist.
    targets = FrameTargets({32, 64}, {4, 1.0f, BloomQuality::Full});
    EXPECT_TRUE(targets.complete());
    EXPECT_EQ(targets.scene(), (PixelSize{32, 64}));
    const std::array<GLuint, 2> now = {targets.hdr().multisampleFramebuffer, targets.pingpong().framebuffers[0]};
    for (GLuint old : {oldScene, oldBloom}) {
        // GL may give a freed name out again. A name the new targets also hold is rightly alive,
        // so it is left out of the check.
        if (std::find(now.begin(), now.end(), old) == now.end()) {
            EXPECT_FALSE(glIsFramebuffer(old)) << "framebuffer " << old << " left behind";
        }
    }
}

// Dynamic resolution's steps make the targets anew at another scale, and back again: every old
// framebuffer and texture is freed, the new ones complete, without a GL error.
TEST_F(PostProcessGLTest, TargetsMadeAnewAtEachScaleFreeTheOldOnes)
{
    // An optional lets the old targets be destroyed before new ones are made. In between no new
    // framebuffer or texture exists that could have taken over an old name, so the checks need no
    // exception for reuse.
    std::optional<FrameTargets> targets;
    targets.emplace(PixelSize{64, 40}, RenderQuality{0, 1.0f, BloomQuality::Chain});
    // Starts from full scale, goes down twice, returns to full and then takes an uneven step, so
    // targets with and without the small picture replace each other.
    for (float scale : {0.5f, 0.25f, 1.0f, 0.5625f}) {
        // Names are collected before the reset, while the targets can still be asked.
        std::vector<GLuint> oldFramebuffers(std::begin(targets->chain().framebuffers), std::end(targets->chain().framebuffers));
        oldFramebuffers.push_back(targets->hdr().framebuffer);
        // At full scale there is no small picture and the name is 0, which is not a framebuffer to
        // follow.
        if (targets->smallPictureFramebuffer() != 0)
            oldFramebuffers.push_back(targets->smallPictureFramebuffer());
        std::vector<GLuint> oldTextures(std::begin(targets->chain().textures), std::end(targets->chain().textures));
        oldTextures.push_back(targets->hdr().sceneColorTexture);
        oldTextures.push_back(targets->hdr().brightColorTexture);
        const GLuint oldDepth = targets->hdr().depthStencilRenderbuffer;
        targets.reset();
        for (GLuint old : oldFramebuffers)
            EXPECT_FALSE(glIsFramebuffer(old)) << "framebuffer " << old << " left behind";
        for (GLuint old : oldTextures)
            EXPECT_FALSE(glIsTexture(old)) << "texture " << old << " left behind";
        EXPECT_FALSE(glIsRenderbuffer(oldDepth));
        targets.emplace(PixelSize{64, 40}, RenderQuality{0, scale, BloomQuality::Chain});
        ASSERT_TRUE(targets->complete()) << scale;
        EXPECT_EQ(targets->scene(), scaledSize({64, 40}, scale));
        EXPECT_EQ(targets->smallPictureFramebuffer() != 0, scale < 1.0f) << "a picture to enlarge only when smaller";
        // Uses the new targets once, so that a GL error in binding or clearing them would show up
        // in the checks at the end.
        targets->beginScene();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(testgl::takeDebugMessages().empty());
}

// Reads the quad's vertex layout and data back from GL and checks them against clip space, with no
// draw involved.
TEST_F(PostProcessGLTest, FullScreenQuadCoversClipSpaceWithMatchingUv)
{
    const FullScreenQuad quad;
    const GLuint vao = quad.vao();
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    // The constructor leaves the vertex array bound, which the attribute queries below depend on:
    // they read the bound one.
    EXPECT_EQ(bound, static_cast<GLint>(vao));

    struct Attribute {
        GLuint index;
        GLint size;
        std::uintptr_t offset;
    };
    GLint buffer = 0;
    // Position is two floats at byte 0 and uv two floats at byte 8, so a vertex takes 16 bytes.
    for (const Attribute& a : {Attribute{0, 2, 0}, Attribute{1, 2, 8}}) {
        GLint enabled = 0, size = 0, stride = 0;
        void* offset = nullptr;
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        // Overwritten in each round, so after the loop it names the buffer that attribute 1 reads,
        // and the data is fetched from there.
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribPointerv(a.index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(size, a.size);
        EXPECT_EQ(stride, 16);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), a.offset);
    }

    // Two triangles of 3 vertices with 4 floats each make 24 floats, or 96 bytes.
    std::array<float, 24> v{};
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Checked before the read, since a smaller buffer would make the read fail and leave the array
    // at zeros.
    ASSERT_EQ(bytes, 96);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 96, v.data());
    float area = 0.0f;
    for (int t = 0; t < 2; ++t) {
        // A triangle takes 12 floats, so the second starts at v[12]; its vertices are 4 floats
        // apart.
        const float* a = &v[t * 12];
        const float* b = a + 4;
        const float* c = a + 8;
        // Counter-clockwise, so face culling keeps them.
        area += 0.5f * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    // Clip space is 2 x 2, so its area is 4, two for each triangle. The areas are signed: a
    // clockwise triangle would subtract and bring the sum to 0.
    EXPECT_FLOAT_EQ(area, 4.0f);
    for (int i = 0; i < 6; ++i) {
        // Each vertex sits on a corner of clip space, and its uv is the position moved from -1..1
        // to 0..1: -1 gives 0 and 1 gives 1.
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
        // When the base skips, the optionals stay empty, and TearDown() uses that to know there is
        // nothing to free.
        if (IsSkipped())
            return;
        // Entered before the shader files are opened, and held as a member so that it lasts
        // through the whole test.
        cwd_.emplace(projectDir());
        const ShaderSetFiles files = shaderSetFiles(false);
        blur_.emplace(files.blur.vertex, files.blur.fragment);
        blur_->use();
        // Uniforms are set right after use(), while this program is the current one. The passes
        // read their input from unit 0.
        blur_->setUniform("screenTexture", 0);
        // The pairs hold pointers to the optionals, so the loop builds the members in place rather
        // than copies of them.
        for (auto [program, file] : {std::pair{&firstDown_, files.chainFirstDown}, std::pair{&down_, files.chainDown},
                                     std::pair{&up_, files.chainUp}}) {
            program->emplace(file.vertex, file.fragment);
            (*program)->use();
            (*program)->setUniform("screenTexture", 0);
        }
        composite_.emplace(files.composite.vertex, files.composite.fragment);
        composite_->use();
        composite_->setUniform("screenTexture", 0);
        // The composite reads two pictures at once, the scene on unit 0 and the bloom on unit 1.
        composite_->setUniform("bloomTexture", 1);
        quad_.emplace();
        hdr_ = createHdrFramebuffer(Size, Size);
        pingpong_ = createPingPongFramebuffers(Size, Size);
        glViewport(0, 0, Size, Size);
    }
    void TearDown() override
    {
        // An empty blur_ means SetUp() stopped at a skip, so no GL call is made here.
        if (blur_) {
            destroyHdrFramebuffer(hdr_);
            glDeleteFramebuffers(2, pingpong_.framebuffers);
            glDeleteTextures(2, pingpong_.textures);
            // The members would otherwise be destroyed after TearDown() has finished; resetting
            // them here frees their GL objects before the base class tears down.
            quad_.reset();
            blur_.reset();
            composite_.reset();
            firstDown_.reset();
            down_.reset();
            up_.reset();
        }
        PostProcessGLTest::TearDown();
    }

    // Fills the bright attachment: background everywhere, value in a square of side `side`.
    void paintBright(float background, float value, int side)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, hdr_.framebuffer);
        const float bg[4] = {background, background, background, 1.0f};
        glClearBufferfv(GL_COLOR, 1, bg);
        // Clears obey the scissor box, so the square is painted by a second clear with no drawing.
        // For a side of 4 the box starts at (64 - 4) / 2 = 30 and covers pixels 30 to 33.
        glEnable(GL_SCISSOR_TEST);
        glScissor((Size - side) / 2, (Size - side) / 2, side, side);
        const float spot[4] = {value, value, value, 1.0f};
        // Index 1 is the bright attachment; the scene colour in attachment 0 keeps what it had.
        glClearBufferfv(GL_COLOR, 1, spot);
        glDisable(GL_SCISSOR_TEST);
    }

    std::optional<ScopedWorkingDir> cwd_;
    std::optional<Shader> blur_;
    std::optional<Shader> composite_;
    std::optional<Shader> firstDown_;
    std::optional<Shader> down_;
    std::optional<Shader> up_;
    std::optional<FullScreenQuad> quad_;
    HdrTargets hdr_;
    PingPongTargets pingpong_;
};

// Works for RGBA pictures of Size x Size alone, as the row length is fixed to Size.
float red(const std::vector<float>& rgba, int x, int y) { return rgba[static_cast<std::size_t>((y * Size + x) * 4)]; }

// Blurs a 4 x 4 spot of value 8 and checks the result's shape, symmetry and total light.
TEST_F(BloomGLTest, SixPassesSpreadABrightSpotEvenlyAndKeepItsEnergy)
{
    // Stale contents of the ping-pong textures must not reach the result.
    for (GLuint fb : pingpong_.framebuffers) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        // At 100 the junk is far brighter than the spot, so even a small share of it in the result
        // would break the limits below.
        const float junk[4] = {100.0f, 100.0f, 100.0f, 1.0f};
        glClearBufferfv(GL_COLOR, 0, junk);
    }
    paintBright(0.0f, 8.0f, 4);
    // The return value tells where the result is: true means textures[0], false textures[1]. The
    // six passes of the full blur end with true.
    EXPECT_TRUE(blurBrightPart(*blur_, quad_->vao(), hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(pingpong_.framebuffers[0]));

    const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
    const int c = Size / 2; // the spot covers c-2 .. c+1
    // Part of the light has moved outwards, so the middle must be dimmer than the 8 it started
    // with.
    EXPECT_LT(red(out, c, c), 8.0f);
    EXPECT_GT(red(out, c, c), 0.5f);
    EXPECT_GT(red(out, c + 6, c), 0.01f) << "light reaches beyond the spot";
    EXPECT_GT(red(out, c, c + 6), 0.01f);
    EXPECT_LT(red(out, c + 6, c), red(out, c + 3, c));
    // The spot's centre lies between texels c - 1 and c, so the mirror of c + 5 is c - 6.
    EXPECT_NEAR(red(out, c + 5, c), red(out, c - 6, c), 1e-3f) << "symmetric about the spot's centre";
    EXPECT_NEAR(red(out, c, c + 5), red(out, c + 5, c), 1e-3f) << "same spread both ways";
    // Exactly 0 is expected, because the blur has a limited reach and this texel is far outside
    // it.
    EXPECT_EQ(red(out, 2, 2), 0.0f) << "far corners stay dark";
    double sum = 0.0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            sum += red(out, x, y);
    // The spot holds 16 pixels of 8, which is 128; blurring may move the light around but change
    // the sum by no more than 3 %.
    EXPECT_NEAR(sum, 8.0 * 16.0, 8.0 * 16.0 * 0.03);
}

// Variance of a row through the spot's centre about that centre, in full-size pixels.
double spread(const std::vector<float>& rgba, int size, int row, double centre, double pixel)
{
    // weight sums the light and moment the light times its squared distance, so their quotient is
    // the variance. The row has to contain some light, or this divides zero by zero.
    double weight = 0.0, moment = 0.0;
    for (int x = 0; x < size; ++x) {
        const double v = rgba[static_cast<std::size_t>((row * size + x) * 4)];
        // The 0.5 takes the middle of the texel and pixel scales it to full-size pixels: at half
        // size, texel 16 lies at 16.5 * 2 = 33, one pixel from a centre of 32.
        const double d = (x + 0.5) * pixel - centre;
        weight += v;
        moment += v * d * d;
    }
    return moment / weight;
}

// Half resolution: the glow keeps its energy, its symmetry, and about the reach of the six
// full-size passes (it is a quarter of the fragments, not a different look).
TEST_F(BloomGLTest, HalfResolutionBlurKeepsTheGlowsEnergyAndReach)
{
    // The full-size blur of the same spot is the reference for the spread comparison at the end.
    paintBright(0.0f, 8.0f, 4);
    blurBrightPart(*blur_, quad_->vao(), hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures);
    const std::vector<float> full = readTexture(pingpong_.textures[0], GL_RGBA, 4);

    constexpr int Half = Size / 2;
    PingPongTargets half = createPingPongFramebuffers(Half, Half);
    // The caller sets the viewport for the blur's targets; left at Size, the quad would cover them
    // wrongly.
    glViewport(0, 0, Half, Half);
    // The input is still the full-size bright texture, so the reduction to half size happens
    // within these passes.
    const bool horizontal = blurBrightPart(*blur_, quad_->vao(), hdr_.brightColorTexture, half.framebuffers, half.textures,
                                           BloomQuality::Half);
    // The last pass's direction picks the texture, so this stays right whether the number of
    // passes is odd or even.
    const std::vector<float> out = readTexture(half.textures[horizontal ? 0 : 1], GL_RGBA, 4, Half, Half);
    destroyPingPongFramebuffers(half);
    glViewport(0, 0, Size, Size);

    double sum = 0.0;
    for (std::size_t i = 0; i < out.size(); i += 4)
        sum += out[i];
    // A half-size texel stands for 2 x 2 pixels, hence the factor of 4 before comparing with 128.
    EXPECT_NEAR(sum * 4.0, 8.0 * 16.0, 8.0 * 16.0 * 0.03) << "each half-size texel covers four";
    const auto halfRed = [&](int x, int y) { return out[static_cast<std::size_t>((y * Half + x) * 4)]; };
    const int c = Half / 2; // the spot covers the full-size pixels 30..33: half-size texels 15 and 16
    EXPECT_GT(halfRed(c + 2, c), 0.01f) << "light reaches beyond the spot";
    // With c = 16 the centre lies between texels 15 and 16, so texel 18 mirrors texel 13.
    EXPECT_NEAR(halfRed(c + 2, c), halfRed(c - 3, c), 1e-3f) << "symmetric about the spot's centre";
    EXPECT_NEAR(halfRed(c, c + 2), halfRed(c + 2, c), 1e-3f) << "same spread both ways";
    EXPECT_EQ(halfRed(1, 1), 0.0f) << "far corners stay dark";
    // Rows through the spot's centre line (between texels), read on each side.
    const double fullSpread = spread(full, Size, Size / 2, Size / 2.0, 1.0);
    // A pixel size of 2 puts both variances in full-size pixels, which makes them comparable.
    const double halfSpread = spread(out, Half, Half / 2, Size / 2.0, 2.0);
    // The range leaves room mostly upwards, as sampling at half size can widen the glow.
    EXPECT_GT(halfSpread, fullSpread * 0.8);
    EXPECT_LT(halfSpread, fullSpread * 1.8);
}

// Paints the clear grey with a black square in it and expects a result of exactly zero.
TEST_F(BloomGLTest, UntouchedClearGreyDoesNotGlowNorHaloTheEdgesOfWhatWasDrawn)
{
    // Sky all around a dark silhouette: the edge between them must not glow either.
    paintBright(0.45f, 0.0f, 16);
    blurBrightPart(*blur_, quad_->vao(), hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures);
    const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
    // Takes the largest value of all three colours. A blur that mixed grey with black before
    // recognising the grey would leave values between 0 and 0.45 along the edge and fail here.
    float brightest = 0.0f;
    for (std::size_t i = 0; i < out.size(); i += 4)
        brightest = std::max({brightest, out[i], out[i + 1], out[i + 2]});
    EXPECT_EQ(brightest, 0.0f);
}

// Runs the full blur on a spot of NaN and then on one of infinity. Averaging either with its
// neighbours would spread it over the blur's whole reach.
TEST_F(BloomGLTest, NonFiniteBrightTexelsCountAsBlackInsteadOfSpreading)
{
    // One lighting fault (a NaN, an overflow) must not become a black or white square.
    for (float fault : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        paintBright(0.0f, fault, 4);
        blurBrightPart(*blur_, quad_->vao(), hdr_.brightColorTexture, pingpong_.framebuffers, pingpong_.textures);
        const std::vector<float> out = readTexture(pingpong_.textures[0], GL_RGBA, 4);
        int nonZero = 0;
        // Written as a negated equality because NaN compares unequal to 0, so a texel that is
        // still NaN is counted too.
        for (std::size_t i = 0; i < out.size(); i += 4)
            nonZero += !(out[i] == 0.0f && out[i + 1] == 0.0f && out[i + 2] == 0.0f);
        EXPECT_EQ(nonZero, 0) << "fault " << fault;
    }
}

// The chain's glow of a 2 x 2 spot, centred on a corner shared by the texels of every level, so
// that the exact result is symmetric about it; read back from the chain's largest level.
struct ChainGlow {
    int size = 0; // of the largest level, square
    std::vector<float> rgba;
    // Rows are as long as this level is wide, unlike the free red(), which assumes Size.
    float red(int x, int y) const { return rgba[static_cast<std::size_t>((y * size + x) * 4)]; }
};

// Full size for the comparisons, a spot far from the edges that clamp.
constexpr int ChainScene = 128;

// Runs the chain and the full blur on the same spot, compares symmetry, falloff, energy and
// spread, and then feeds the chain inputs that must give no light.
TEST_F(BloomGLTest, ChainSpreadsASpotSymmetricallyAndMonotonicallyLikeTheFullBloom)
{
    // Has its own targets, since those of the fixture are Size wide and too small for this scene.
    HdrTargets hdr = createHdrFramebuffer(ChainScene, ChainScene);
    const auto paint = [&](float value) {
        glBindFramebuffer(GL_FRAMEBUFFER, hdr.framebuffer);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glClearBufferfv(GL_COLOR, 1, black);
        glEnable(GL_SCISSOR_TEST);
        // The spot covers pixels 63 and 64 each way, so its centre is the corner at 64. That is a
        // multiple of the texel size at each halving of 128, which keeps the expected picture
        // symmetric.
        glScissor(ChainScene / 2 - 1, ChainScene / 2 - 1, 2, 2);
        const float spot[4] = {value, value, value, 1.0f};
        glClearBufferfv(GL_COLOR, 1, spot);
        glDisable(GL_SCISSOR_TEST);
    };
    const BloomChainPrograms programs{*firstDown_, *down_, *up_};
    BloomChainTargets chain = createBloomChain(ChainScene, ChainScene);
    ASSERT_TRUE(chain.complete);
    // Reads back level 0, which is half the scene's size and holds the finished glow.
    const auto runChain = [&] {
        runBloomChain(programs, quad_->vao(), hdr.brightColorTexture, chain);
        return ChainGlow{chain.widths[0], readTexture(chain.textures[0], GL_RGBA, 4, chain.widths[0], chain.heights[0])};
    };
    paint(8.0f);
    const ChainGlow glow = runChain();

    PingPongTargets pingpong = createPingPongFramebuffers(ChainScene, ChainScene);
    // Set again for the full-size blur, which needs the viewport to match its own targets.
    glViewport(0, 0, ChainScene, ChainScene);
    const bool horizontal = blurBrightPart(*blur_, quad_->vao(), hdr.brightColorTexture, pingpong.framebuffers, pingpong.textures);
    const std::vector<float> full =
        readTexture(pingpong.textures[horizontal ? 0 : 1], GL_RGBA, 4, ChainScene, ChainScene);
    destroyPingPongFramebuffers(pingpong);

    ASSERT_EQ(glow.size, ChainScene / 2);
    const int c = glow.size / 2; // the spot's centre is the corner between texels c - 1 and c
    // Walks outwards from the centre in pairs: for c = 32, d = 0 compares texels 31 and 32, and d
    // = 31 compares 0 and 63.
    for (int d = 0; d < c; ++d) {
        // One row next to the centre and one two texels further off, so that symmetry is tested
        // away from the axis as well.
        for (int row : {c - 1, c - 3}) {
            EXPECT_NEAR(glow.red(c - 1 - d, row), glow.red(c + d, row), 1e-3f) << "left and right, " << d;
            EXPECT_NEAR(glow.red(row, c - 1 - d), glow.red(row, c + d), 1e-3f) << "below and above, " << d;
            EXPECT_NEAR(glow.red(c + d, row), glow.red(row, c + d), 1e-3f) << "the same both ways, " << d;
        }
        // At d = 0 there is no texel further in to compare with. The small allowance in the checks
        // absorbs rounding on flat stretches.
        if (d > 0) {
            EXPECT_LE(glow.red(c + d, c), glow.red(c + d - 1, c) + 1e-4f) << "fades outwards, " << d;
            EXPECT_LE(glow.red(c + d, c + d), glow.red(c + d - 1, c + d - 1) + 1e-4f) << "fades diagonally, " << d;
        }
    }
    // Four half-size texels are 8 full-size pixels.
    EXPECT_GT(glow.red(c + 4, c), 0.005f) << "light reaches 8 pixels beyond the spot";
    EXPECT_EQ(glow.red(1, 1), 0.0f) << "far corners stay dark";

    // The same light as the full bloom (each texel covers four pixels), within 3 %, spread about
    // as far: the variance of a row through the centre within a fifth of the full bloom's.
    double chainEnergy = 0.0, fullEnergy = 0.0;
    bool finite = true;
    for (std::size_t i = 0; i < glow.rgba.size(); i += 4) {
        chainEnergy += glow.rgba[i] * 4.0;
        // The energy sum looks at red alone, so this is what covers green and blue.
        finite = finite && std::isfinite(glow.rgba[i]) && std::isfinite(glow.rgba[i + 1]) && std::isfinite(glow.rgba[i + 2]);
    }
    for (std::size_t i = 0; i < full.size(); i += 4)
        fullEnergy += full[i];
    EXPECT_TRUE(finite);
    EXPECT_NEAR(chainEnergy, fullEnergy, fullEnergy * 0.03);
    // The spot is 2 x 2 pixels of 8, so 32 in all. Checking the reference itself keeps two blurs
    // that lose the same light from passing together.
    EXPECT_NEAR(fullEnergy, 8.0 * 4.0, 8.0 * 4.0 * 0.03);
    const double fullSpread = spread(full, ChainScene, ChainScene / 2, ChainScene / 2.0, 1.0);
    // A pixel size of 2 again, so the chain's variance is measured in the same full-size pixels as
    // the reference.
    const double chainSpread = spread(glow.rgba, glow.size, c, ChainScene / 2.0, 2.0);
    EXPECT_GT(chainSpread, fullSpread * 0.8) << chainSpread << " against " << fullSpread;
    EXPECT_LT(chainSpread, fullSpread * 1.2) << chainSpread << " against " << fullSpread;

    // Untouched sky and a lighting fault give no glow and no non-finite value.
    for (float fault : {0.45f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The chain still holds the glow of the run before, so a level that added to old contents
        // instead of replacing them would show up as light here.
        paint(fault);
        const ChainGlow dark = runChain();
        int lit = 0;
        for (std::size_t i = 0; i < dark.rgba.size(); i += 4)
            lit += !(dark.rgba[i] == 0.0f && dark.rgba[i + 1] == 0.0f && dark.rgba[i + 2] == 0.0f);
        EXPECT_EQ(lit, 0) << "spot of " << fault;
    }
    destroyBloomChain(chain);
    destroyHdrFramebuffer(hdr);
    // Back to the fixture's viewport size, after the larger targets used above.
    glViewport(0, 0, Size, Size);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Scene value, bloom value, and the displayed range the composite must land in.
struct CompositeCase {
    // The limits are inclusive, so a case with low and high both 0 demands exactly black.
    const char* what;
    float scene;
    float bloom;
    float low;
    float high;
};

TEST_F(BloomGLTest, CompositeToneMapsIntoTheDisplayRange)
{
    // The grey of 0.45 is taken as sky that nothing was drawn on and must come out darker than the
    // far dimmer surface of 0.05. The last case checks that a scene and bloom of 50 each approach
    // 1 without passing it.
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
        // Both inputs are filled by clears, so each picture is one flat colour and no blur runs.
        glBindFramebuffer(GL_FRAMEBUFFER, hdr_.framebuffer);
        const float scene[4] = {c.scene, c.scene, c.scene, 1.0f};
        glClearBufferfv(GL_COLOR, 0, scene);
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong_.framebuffers[0]);
        const float bloom[4] = {c.bloom, c.bloom, c.bloom, 1.0f};
        glClearBufferfv(GL_COLOR, 0, bloom);

        // The composite draws into whatever framebuffer is bound, so the target is bound after the
        // inputs have been cleared. It is the second of the ping-pong pair, as the first holds the
        // bloom input.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        compositeScene(*composite_, quad_->vao(), hdr_.sceneColorTexture, pingpong_.textures[0]);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        // The bloom is bound last, so unit 1 stays active; readTexture() below therefore binds its
        // texture there.
        EXPECT_EQ(active, GL_TEXTURE1);
        const std::vector<float> out = readTexture(pingpong_.textures[1], GL_RGBA, 4);
        // The inputs are flat, so the middle pixel stands for the whole picture.
        const float shown = red(out, Size / 2, Size / 2);
        EXPECT_GE(shown, c.low);
        EXPECT_LE(shown, c.high);
    }
}

} // namespace
