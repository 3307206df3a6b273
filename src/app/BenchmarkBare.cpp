#include "app/BenchmarkBare.h"

#include "game/Game.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

#include <memory>

// The uniforms set here are the ones Game::loadShaders sets for the same two programs.
void loadPostProcessOnly(Game& game)
{
    const ShaderSetFiles files = shaderSetFiles(false);
    game.compositeShader = std::make_shared<Shader>(files.composite.vertex, files.composite.fragment);
    game.compositeShader->use();
    game.compositeShader->setUniform("screenTexture", 0);
    game.compositeShader->setUniform("bloomTexture", 1);
    game.quadVao = createFullScreenQuad();
    game.blurShader = std::make_shared<Shader>(files.blur.vertex, files.blur.fragment);
    game.blurShader->use();
    game.blurShader->setUniform("screenTexture", 0);
}
