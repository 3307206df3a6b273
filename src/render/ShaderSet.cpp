/*
 * Chooses the shader files, builds the programs from them and sets the uniforms that rarely
 * change. loadShaderSet makes the full set and loadPostProcessShaders just the blur, composite and
 * bloom chain; both share addPostProcessShaders, so those programs start out alike. Per-frame
 * values come later through setPerFrameUniforms. Every function that sets uniforms makes the
 * program current first and leaves it so.
 */
#include "render/ShaderSet.h"

#include "render/Shader.h"

#include <utility>

ShaderSetFiles shaderSetFiles(bool freeCamera)
{
    // The free camera gets the variants without fog. Only these three fragment names depend on the
    // flag; the particle, text and post-process files are the same either way.
    const char* textureFragment = freeCamera ? "texture.frag" : "texture_fog.frag";
    const char* pbrFragment = freeCamera ? "pbr.frag" : "pbr_fog.frag";
    const char* bloomFragment = freeCamera ? "texture_bloom.frag" : "texture_all.frag";
    return {
        .texture = {"texture.vert", textureFragment},
        .pbr = {"texture.vert", pbrFragment},
        .particle = {"particles.vert", "particles.frag"},
        .textureBloom = {"texture.vert", bloomFragment},
        .instancing = {"instancing.vert", pbrFragment},
        .composite = {"framebuffer.vert", "framebuffer.frag"},
        .blur = {"framebuffer.vert", "gaussBlur.frag"},
        .text = {"text2d.vert", "text2d.frag"},
        .chainFirstDown = {"framebuffer.vert", "bloomFirstDown.frag"},
        .chainDown = {"framebuffer.vert", "bloomDown.frag"},
        .chainUp = {"framebuffer.vert", "bloomUp.frag"},
    };
}

// The returned program must have been loaded: in a post-process set these pointers are null.
Shader& ShaderSet::forSurface(Surface surface) const
{
    switch (surface) {
    case Surface::Pbr: return *pbrShader;
    case Surface::Glowing: return *textureBloomShader;
    case Surface::Instanced: return *instancingShader;
    // Textured leaves the switch and shares the final return, which also gives any value outside
    // the enum a program.
    case Surface::Textured: break;
    }
    return *textureShader;
}

// Used for programs with different uniforms: setUniform skips the names a program lacks, so one
// list serves them all.
void setPerFrameUniforms(Shader& shader, const CameraView& camera, const SceneLights& lights)
{
    shader.use();
    shader.setUniform("viewProjMatrix", camera.viewProjection);
    shader.setUniform("camera_world", camera.eye);
    shader.setUniform("dirL.color", lights.moon.color);
    shader.setUniform("dirL.direction", lights.moon.direction);
    shader.setUniform("pointL.color", lights.lamp.color);
    shader.setUniform("pointL.position", lights.lamp.position);
    shader.setUniform("pointL.attenuation", lights.lamp.attenuation);
}

namespace {

std::shared_ptr<Shader> build(const ProgramFiles& files)
{
    return std::make_shared<Shader>(files.vertex, files.fragment);
}

void addPostProcessShaders(ShaderSet& programs, const ShaderSetFiles& files, float brightness)
{
    programs.compositeShader = build(files.composite);
    programs.compositeShader->use();
    // Samplers hold texture unit numbers, not texture ids: the scene must be bound to unit 0 and
    // the bloom to unit 1 when the composite draws.
    programs.compositeShader->setUniform("screenTexture", 0);
    programs.compositeShader->setUniform("bloomTexture", 1);
    programs.compositeShader->setUniform("brightness", brightness);

    programs.blurShader = build(files.blur);
    programs.blurShader->use();
    programs.blurShader->setUniform("screenTexture", 0);

    // Pairs each ShaderSet member with its files, so the three chain programs get the same set-up.
    // A new chain program needs its own pair here.
    for (const auto& [member, program] : {std::pair{&ShaderSet::chainFirstDownShader, files.chainFirstDown},
                                          std::pair{&ShaderSet::chainDownShader, files.chainDown},
                                          std::pair{&ShaderSet::chainUpShader, files.chainUp}}) {
        programs.*member = build(program);
        (programs.*member)->use();
        (programs.*member)->setUniform("screenTexture", 0);
    }
}

} // namespace

// Looked up directly each time: the fog-less files lack the uniform and GL ignores -1.
void sendFog(const ShaderSet& programs, bool fogActive)
{
    // The bloom program is not in this list, so its fog does not follow the flag.
    for (Shader* shader : {programs.textureShader.get(), programs.pbrShader.get(), programs.instancingShader.get()}) {
        // A set from loadPostProcessShaders has none of these three programs.
        if (shader == nullptr)
            continue;
        shader->use();
        glUniform1f(glGetUniformLocation(shader->program, "fogActive"), fogActive ? 1.0f : 0.0f);
    }
}

ShaderSet loadShaderSet(bool freeCamera, bool fogActive, float brightness)
{
    const ShaderSetFiles files = shaderSetFiles(freeCamera);
    ShaderSet programs;
    programs.textureShader = build(files.texture);
    programs.pbrShader = build(files.pbr);
    programs.particleShader = build(files.particle);
    programs.textureBloomShader = build(files.textureBloom);
    programs.instancingShader = build(files.instancing);
    // Whatever the files' own start value, the programs show what the game says, so the first
    // F3 always changes the picture.
    sendFog(programs, fogActive);
    addPostProcessShaders(programs, files, brightness);
    programs.textShader = build(files.text);
    programs.textShader->use();
    return programs;
}

ShaderSet loadPostProcessShaders(float brightness)
{
    ShaderSet programs;
    // The flag makes no difference here, since the files used are the same for both camera modes.
    addPostProcessShaders(programs, shaderSetFiles(false), brightness);
    return programs;
}
