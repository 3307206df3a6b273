#include "render/FrameTargets.h"

#include "render/Shader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The clear colour marks sky no scene program reached; the blur and the composite recognise it.
constexpr float ClearGrey[4] = {0.45f, 0.45f, 0.45f, 1.0f};
// A resolved, downsampled or scaled-up edge would blend that grey into its neighbours, where it
// can no longer be recognised: grey halos round every tree. Those targets are cleared with what
// the composite turns the grey into (framebuffer.frag's night mist) and with no glow instead.
constexpr float NightMist[4] = {0.010f, 0.014f, 0.022f, 1.0f};
constexpr float NoGlow[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The tone map and gamma curve cost as much per pixel as the rest of the composite: done at the
// scene's size, the window's pixels cost one filtered fetch each in the blit.
GLuint createSmallPicture(PixelSize size, GLuint& texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

} // namespace

PixelSize scaledSize(PixelSize size, float scale)
{
    return {std::max(1, static_cast<int>(std::lround(size.width * static_cast<double>(scale)))),
            std::max(1, static_cast<int>(std::lround(size.height * static_cast<double>(scale))))};
}

PixelSize bloomSize(PixelSize scene, BloomQuality quality)
{
    if (quality == BloomQuality::Full)
        return scene;
    // The chain's largest level, like half: a half-size copy, rounded up.
    return {std::max(1, (scene.width + 1) / 2), std::max(1, (scene.height + 1) / 2)};
}

FrameTargets::FrameTargets(PixelSize window, const RenderQuality& quality)
    : window_(window), scene_(scaledSize(window, quality.renderScale)), bloom_(bloomSize(scene_, quality.bloom)),
      quality_(quality), hdr_(createHdrFramebuffer(scene_.width, scene_.height, quality.samples)),
      pingpong_(quality.bloom == BloomQuality::Chain ? PingPongTargets{}
                                                      : createPingPongFramebuffers(bloom_.width, bloom_.height)),
      chain_(quality.bloom == BloomQuality::Chain ? createBloomChain(scene_.width, scene_.height) : BloomChainTargets{})
{
    if (scene_ != window_ && hdr_.complete)
        smallPicture_.framebuffer = createSmallPicture(scene_, smallPicture_.texture);
}

FrameTargets::~FrameTargets() { release(); }

FrameTargets::FrameTargets(FrameTargets&& other) noexcept
    : window_(other.window_), scene_(other.scene_), bloom_(other.bloom_), quality_(other.quality_),
      hdr_(std::exchange(other.hdr_, HdrTargets{})), pingpong_(std::exchange(other.pingpong_, PingPongTargets{})),
      chain_(std::exchange(other.chain_, BloomChainTargets{})), smallPicture_(std::exchange(other.smallPicture_, {}))
{
}

FrameTargets& FrameTargets::operator=(FrameTargets&& other) noexcept
{
    if (this != &other) {
        release();
        window_ = other.window_;
        scene_ = other.scene_;
        bloom_ = other.bloom_;
        quality_ = other.quality_;
        hdr_ = std::exchange(other.hdr_, HdrTargets{});
        pingpong_ = std::exchange(other.pingpong_, PingPongTargets{});
        chain_ = std::exchange(other.chain_, BloomChainTargets{});
        smallPicture_ = std::exchange(other.smallPicture_, {});
    }
    return *this;
}

void FrameTargets::release()
{
    if (hdr_.framebuffer != 0)
        destroyHdrFramebuffer(hdr_);
    if (pingpong_.framebuffers[0] != 0)
        destroyPingPongFramebuffers(pingpong_);
    if (chain_.framebuffers[0] != 0)
        destroyBloomChain(chain_);
    if (smallPicture_.framebuffer != 0) {
        glDeleteTextures(1, &smallPicture_.texture);
        glDeleteFramebuffers(1, &smallPicture_.framebuffer);
        smallPicture_ = {};
    }
}

void FrameTargets::beginScene() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, hdr_.drawFramebuffer());
    glViewport(0, 0, scene_.width, scene_.height);
    glEnable(GL_DEPTH_TEST);
    glClearColor(ClearGrey[0], ClearGrey[1], ClearGrey[2], ClearGrey[3]);
    if (quality_.samples == 0 && quality_.renderScale == 1.0f && quality_.bloom == BloomQuality::Full) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClearBufferfv(GL_COLOR, 0, NightMist);
    glClearBufferfv(GL_COLOR, 1, NoGlow);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void FrameTargets::composite(const PostProcessPrograms& programs, GLuint quadVao) const
{
    resolveHdrFramebuffer(hdr_);
    GLuint glow = 0;
    if (quality_.bloom == BloomQuality::Chain && programs.chain) {
        runBloomChain(*programs.chain, quadVao, hdr_.brightColorTexture, chain_);
        glow = chain_.textures[0];
    } else {
        glViewport(0, 0, bloom_.width, bloom_.height);
        const bool horizontal = blurBrightPart(programs.blur, quadVao, hdr_.brightColorTexture, pingpong_.framebuffers,
                                               pingpong_.textures, quality_.bloom);
        glow = horizontal ? pingpong_.textures[0] : pingpong_.textures[1];
    }
    glDisable(GL_DEPTH_TEST);
    if (smallPicture_.framebuffer != 0) {
        // The picture covers the window whole: nothing to clear.
        glBindFramebuffer(GL_FRAMEBUFFER, smallPicture_.framebuffer);
        glViewport(0, 0, scene_.width, scene_.height);
        compositeScene(programs.composite, quadVao, hdr_.sceneColorTexture, glow);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, smallPicture_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, window_.width, window_.height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_.width, window_.height);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_.width, window_.height);
    glClearColor(ClearGrey[0], ClearGrey[1], ClearGrey[2], ClearGrey[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    compositeScene(programs.composite, quadVao, hdr_.sceneColorTexture, glow);
}
