#include "render/ShaderSet.h"

#include "game/Camera.h"
#include "game/Game.h"
#include "render/Shader.h"

#include <array>
#include <memory>

ShaderSetFiles shaderSetFiles(bool freeCamera)
{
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
    };
}

void setPerFrameUniforms(Shader* shader, const Camera& camera, const DirectionalLight& dirL, const PointLight& pointL)
{
    shader->use();
    shader->setUniform("viewProjMatrix", camera.getViewProjectionMatrix());
    shader->setUniform("camera_world", camera.getPosition());
    shader->setUniform("dirL.color", dirL.color);
    shader->setUniform("dirL.direction", dirL.direction);
    shader->setUniform("pointL.color", pointL.color);
    shader->setUniform("pointL.position", pointL.position);
    shader->setUniform("pointL.attenuation", pointL.attenuation);
}

GLuint createFullScreenQuad()
{
    // x, y, u, v
    static constexpr std::array<float, 24> Vertices = {
        -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f,
        -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  1.0f, 1.0f,
    };
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vertices), Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    return vao;
}

void loadPostProcessShaders(Game& game, const ShaderSetFiles& files)
{
    game.compositeShader = std::make_shared<Shader>(files.composite.vertex, files.composite.fragment);
    game.compositeShader->use();
    game.compositeShader->setUniform("screenTexture", 0);
    game.compositeShader->setUniform("bloomTexture", 1);
    game.compositeShader->setUniform("brightness", game.brightness);

    game.quadVao = createFullScreenQuad();

    game.blurShader = std::make_shared<Shader>(files.blur.vertex, files.blur.fragment);
    game.blurShader->use();
    game.blurShader->setUniform("screenTexture", 0);
}

namespace {

// Looked up directly each time: the fog-less files lack the uniform and GL ignores -1.
void sendFog(Game& game)
{
    for (Shader* shader : {game.textureShader.get(), game.pbrShader.get(), game.instancingShader.get()}) {
        if (shader == nullptr)
            continue;
        shader->use();
        glUniform1f(glGetUniformLocation(shader->program, "fogActive"), game.fogActive ? 1.0f : 0.0f);
    }
}

} // namespace

void Game::loadShaders(bool freeCamera)
{
    if (!renderingEnabled)
        return;
    const ShaderSetFiles files = shaderSetFiles(freeCamera);
    auto build = [](const ProgramFiles& f) { return std::make_shared<Shader>(f.vertex, f.fragment); };

    // The order decides which broken file is reported first.
    textureShader = build(files.texture);
    pbrShader = build(files.pbr);
    particleShader = build(files.particle);
    textureBloomShader = build(files.textureBloom);
    instancingShader = build(files.instancing);

    // Whatever the files' own start value, the programs show what fogActive says, so the first
    // F3 always changes the picture.
    sendFog(*this);

    loadPostProcessShaders(*this, files);

    textShader = build(files.text);
    textShader->use();
}

void Game::toggleFog()
{
    fogActive = !fogActive;
    if (renderingEnabled)
        sendFog(*this);
}
