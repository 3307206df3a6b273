/*
 * Runs a frame in two steps: drawScene draws level, particles and overlays, then finishFrame
 * composites the result and puts the late HUD and the menu on top. Camera and lights are sent
 * every frame, but fog only when it changes and brightness only through setBrightness. Fonts and
 * overlay are optional, so their pointers are checked before use.
 */
#include "render/Renderer.h"

#include "render/DrawPass.h"
#include "render/FrameTargets.h"
#include "render/Hud.h"
#include "render/ParticleRenderer.h"
#include "render/PhysicsDebugOverlay.h"
#include "render/Shader.h"

Renderer::Renderer(bool freeCamera, bool fogActive, float brightness, bool hudOverComposite)
    : programs_(loadShaderSet(freeCamera, fogActive, brightness)), models_(textures_), brightness_(brightness),
      hudOverComposite_(hudOverComposite), fogSent_(fogActive),
      particles_(std::make_unique<ParticleRenderer>(programs_.particleShader, textures_))
{
}

// particles_ and the scene programs stay null here, so drawScene must not be called on a renderer
// made this way.
Renderer::Renderer(PostProcessOnly, float brightness)
    : programs_(loadPostProcessShaders(brightness)), models_(textures_), brightness_(brightness)
{
}

// Defaulted here rather than in the header, because the unique_ptr members need the complete types
// to delete them.
Renderer::~Renderer() = default;

void Renderer::initHud()
{
    if (programs_.textShader)
        hud_ = std::make_unique<Hud>(programs_.textShader);
}

void Renderer::drawScene(const FrameDescription& frame)
{
    for (Shader* shader : {programs_.textureShader.get(), programs_.pbrShader.get(),
                           programs_.textureBloomShader.get(), programs_.instancingShader.get()})
        setPerFrameUniforms(*shader, frame.camera, frame.lights);
    // loadShaderSet already sent the starting value, so an unchanged flag costs no program
    // switches.
    if (frame.fogActive != fogSent_) {
        sendFog(programs_, frame.fogActive);
        fogSent_ = frame.fogActive;
    }
    drawLevel(frame, programs_, models_);

    // Runs on the first frame even if it holds no burst, and before any burst is drawn.
    if (!particleDrawingWarm_) {
        particles_->warmUp(frame.camera.eye, frame.camera.front, frame.camera.view, frame.camera.viewProjection);
        particleDrawingWarm_ = true;
    }
    for (const ParticleBurst& burst : frame.particles)
        particles_->draw(burst, frame.camera.view, frame.camera.viewProjection);
    if (!hudOverComposite_ && hud_)
        hud_->draw(frame.hud);

    if (frame.physicsDebug) {
        if (!debugOverlay_)
            debugOverlay_ = std::make_unique<PhysicsDebugOverlay>();
        debugOverlay_->draw(frame.debugLines, frame.camera.viewProjection);
    }
}

void Renderer::finishFrame(const FrameTargets& targets, const FrameDescription& frame)
{
    const BloomChainPrograms chain{*programs_.chainFirstDownShader, *programs_.chainDownShader, *programs_.chainUpShader};
    targets.composite({*programs_.blurShader, *programs_.compositeShader, &chain}, quad_.vao());
    if (hudOverComposite_ && hud_)
        hud_->drawOverComposite(frame.hud, brightness_);
    if (frame.menu.open && hud_)
        hud_->drawMenu(frame.menu, brightness_);
}

void Renderer::setBrightness(float brightness)
{
    // Kept as well as sent: the HUD over the composite and the menu are drawn after it and take
    // the brightness as an argument.
    brightness_ = brightness;
    programs_.compositeShader->use();
    programs_.compositeShader->setUniform("brightness", brightness);
}
