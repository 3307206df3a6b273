// Everything that draws, and every GPU object it draws with: the framework's objects, the
// shared textures, the programs, the full-screen quad, the GPU copies of the level's models,
// the particle drawer, the HUD and the F9 overlay. It knows no game: it draws the frame
// descriptions it is handed. Made once the context exists, destroyed before it goes.
#pragma once

#include "render/Framework.h"
#include "render/FullScreenQuad.h"
#include "render/ModelRenderer.h"
#include "render/ShaderSet.h"
#include "render/TextureCache.h"
#include "scene/FrameDescription.h"

#include <memory>
#include <optional>

class FrameTargets;
class Hud;
class ParticleRenderer;
class PhysicsDebugOverlay;

class Renderer {
public:
    // The framework's objects first, then every program (a broken one ends the process) and
    // the quad. The HUD comes with initHud.
    Renderer(bool freeCamera, bool fogActive, float brightness, bool hudOverComposite);
    // --benchmark=bare: only what the blur and the composite need.
    struct PostProcessOnly {};
    Renderer(PostProcessOnly, float brightness);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The font and the heart image; made after the level, as their failures are reported then.
    void initHud();
    // The scene pass into the bound scene target: the level near first, the particles, the
    // HUD (unless it goes over the composite) and the F9 overlay.
    void drawScene(const FrameDescription& frame);
    // Blur and composite the targets' scene onto the window; then the HUD at the window's
    // size when the scene is drawn smaller; then the open menu over everything.
    void finishFrame(const FrameTargets& targets, const FrameDescription& frame);

    // The player's brightness from the next frame on.
    void setBrightness(float brightness);

    const ShaderSet& programs() const { return programs_; }
    GLuint quadVao() const { return quad_.vao(); }

    const Framework& framework() const { return framework_; }

private:
    // Declared first, so that it is made first and goes last.
    Framework framework_;
    // Before everything that holds its textures, so that it outlives them.
    TextureCache textures_;
    ShaderSet programs_;
    FullScreenQuad quad_;
    ModelRenderer models_;
    float brightness_ = 1.0f;
    bool hudOverComposite_ = false;
    bool fogSent_ = true;
    bool particleDrawingWarm_ = false; // the particle program has drawn once
    std::unique_ptr<ParticleRenderer> particles_;
    std::unique_ptr<Hud> hud_;
    std::unique_ptr<PhysicsDebugOverlay> debugOverlay_; // made on the first F9 frame
};
