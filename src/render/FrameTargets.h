// Every framebuffer a frame draws through, sized from the window's framebuffer and the
// player's render quality: the scene target (multisampled with antialiasing, at render_scale of
// the window), the bloom ping-pong pair (half that with bloom_quality = half), and the window
// the composite scales them onto. Made at start-up and made anew whenever the window's
// framebuffer changes size (full screen, a resize): the one path every size change takes.
#pragma once

#include "render/BloomChain.h"
#include "render/BloomPass.h"
#include "render/HdrFramebuffer.h"

class Shader;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct RenderQuality {
    int samples = 0;          // of the scene target; 0 draws it single-sampled
    float renderScale = 1.0f; // scene and bloom as a fraction of the window, 0.25..1
    BloomQuality bloom = BloomQuality::Full;
    bool operator==(const RenderQuality&) const = default;
};

// The programs the composite runs: the blur for full and half bloom, the chain's for chain.
struct PostProcessPrograms {
    Shader& blur;
    Shader& composite;
    const BloomChainPrograms* chain = nullptr;
};

// At least one pixel each way, rounded to the nearest.
PixelSize scaledSize(PixelSize size, float scale);
// The bloom targets' size for a scene of the given size (for chain, its largest level).
PixelSize bloomSize(PixelSize scene, BloomQuality quality);

class FrameTargets {
public:
    FrameTargets(PixelSize window, const RenderQuality& quality);
    ~FrameTargets();
    FrameTargets(FrameTargets&& other) noexcept;
    FrameTargets& operator=(FrameTargets&& other) noexcept;
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // False (each incomplete framebuffer reported once) when the frame cannot be drawn.
    bool complete() const
    {
        return hdr_.complete && (quality_.bloom == BloomQuality::Chain ? chain_.complete : pingpong_.complete);
    }
    const RenderQuality& quality() const { return quality_; }
    PixelSize window() const { return window_; }
    PixelSize scene() const { return scene_; }
    PixelSize bloom() const { return bloom_; }
    const HdrTargets& hdr() const { return hdr_; }
    const PingPongTargets& pingpong() const { return pingpong_; } // none with chain
    const BloomChainTargets& chain() const { return chain_; }     // only with chain
    // Only for a scene smaller than the window: the composite's picture at the scene's size,
    // enlarged onto the window by one linear blit.
    GLuint smallPictureFramebuffer() const { return smallPicture_.framebuffer; }

    // Binds the scene target, sets its viewport, clears colour and depth.
    void beginScene() const;
    // Resolves the scene's samples, blurs its bright part and composites both onto the
    // window's framebuffer (a smaller scene at its own size, then enlarged), which is left
    // bound with the window's viewport.
    // The chain's programs are needed only with bloom_quality = chain.
    void composite(const PostProcessPrograms& programs, GLuint quadVao) const;
    void composite(Shader& blurShader, Shader& compositeShader, GLuint quadVao) const
    {
        composite(PostProcessPrograms{blurShader, compositeShader}, quadVao);
    }

private:
    void release();

    PixelSize window_;
    PixelSize scene_;
    PixelSize bloom_;
    RenderQuality quality_;
    HdrTargets hdr_;
    PingPongTargets pingpong_;
    BloomChainTargets chain_;
    struct SmallPicture {
        GLuint framebuffer = 0;
        GLuint texture = 0; // RGBA8, what the composite writes
    } smallPicture_;
};
