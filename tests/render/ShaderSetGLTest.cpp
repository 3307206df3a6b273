// The game's eight programs built from the real files, their one-time sampler units, the
// per-frame camera and light uploads, the fog switch and the shutdown of the references.
#include "game/Camera.h"
#include "game/Game.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

#include "ShaderDirFixture.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include <memory>
#include <optional>

namespace {

GLint intUniform(Shader& shader, const char* name)
{
    GLint value = -1;
    glGetUniformiv(shader.program, shader.getUniformLocation(name), &value);
    return value;
}

float floatUniform(Shader& shader, const char* name)
{
    GLfloat value = -1.0f;
    glGetUniformfv(shader.program, glGetUniformLocation(shader.program, name), &value);
    return value;
}

class ShaderSetGLTest : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        if (!IsSkipped())
            cwd_.emplace(projectDir());
    }
    void TearDown() override
    {
        if (game.quadVao != 0)
            glDeleteVertexArrays(1, &game.quadVao);
        cwd_.reset();
        testgl::GlTest::TearDown();
    }

    Game game;
    std::optional<ScopedWorkingDir> cwd_;
};

struct Expected {
    std::shared_ptr<Shader> Game::*member;
    const char* vertex;
    const char* gameFragment;
    const char* freeCameraFragment;
};

TEST_F(ShaderSetGLTest, EachMemberGetsItsFilesInBothModes)
{
    const Expected table[] = {
        {&Game::textureShader, "texture.vert", "texture_fog.frag", "texture.frag"},
        {&Game::pbrShader, "texture.vert", "pbr_fog.frag", "pbr.frag"},
        {&Game::compositeShader, "framebuffer.vert", "framebuffer.frag", "framebuffer.frag"},
        {&Game::textureBloomShader, "texture.vert", "texture_all.frag", "texture_bloom.frag"},
        {&Game::blurShader, "framebuffer.vert", "gaussBlur.frag", "gaussBlur.frag"},
        {&Game::particleShader, "particles.vert", "particles.frag", "particles.frag"},
        {&Game::textShader, "text2d.vert", "text2d.frag", "text2d.frag"},
        {&Game::instancingShader, "instancing.vert", "pbr_fog.frag", "pbr.frag"},
    };
    for (bool freeCamera : {false, true}) {
        SCOPED_TRACE(freeCamera ? "free camera" : "game");
        game.loadShaders(freeCamera);
        for (const Expected& e : table) {
            const std::shared_ptr<Shader>& shader = game.*e.member;
            ASSERT_NE(shader, nullptr);
            EXPECT_EQ(shader->vertexSource, e.vertex);
            EXPECT_EQ(shader->fragmentSource, freeCamera ? e.freeCameraFragment : e.gameFragment);
        }
        EXPECT_EQ(intUniform(*game.compositeShader, "screenTexture"), 0);
        EXPECT_EQ(intUniform(*game.compositeShader, "bloomTexture"), 1);
        EXPECT_EQ(intUniform(*game.blurShader, "screenTexture"), 0);
        EXPECT_NE(game.quadVao, 0u);
        EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(game.textShader->program));
        glDeleteVertexArrays(1, &game.quadVao);
        game.quadVao = 0;
    }
}

TEST_F(ShaderSetGLTest, FogSwitchFlipsTheThreeFogProgramsAndNeverTheGhosts)
{
    game.loadShaders(false);
    Shader* fogged[] = {game.textureShader.get(), game.pbrShader.get(), game.instancingShader.get()};
    // The world starts out in fog, and the programs agree with the game, so the first press
    // already changes the picture.
    EXPECT_TRUE(game.view.fogActive);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 1.0f);

    game.toggleFog();
    EXPECT_FALSE(game.view.fogActive);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 0.0f);
    game.toggleFog();
    EXPECT_TRUE(game.view.fogActive);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 1.0f);
    EXPECT_EQ(glGetUniformLocation(game.textureBloomShader->program, "fogActive"), -1);
    EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(game.instancingShader->program));
}

TEST_F(ShaderSetGLTest, ProgramsStartWithTheGamesFogStateNotTheFilesOwn)
{
    game.view.fogActive = false; // the files start at 1.0
    game.loadShaders(false);
    for (Shader* shader : {game.textureShader.get(), game.pbrShader.get(), game.instancingShader.get()})
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 0.0f);
}

TEST_F(ShaderSetGLTest, PerFrameUniformsCarryTheCameraAndBothLights)
{
    game.loadShaders(false);
    Camera camera(60.0, 1.5, 0.1, 45.0, false);
    camera.setPosition(vec3(1.0f, 2.0f, 3.0f));
    const DirectionalLight moon{vec3(1.5f), glm::normalize(vec3(0.0f, -1.0f, -1.0f))};
    const PointLight lantern{vec3(8.0f), vec3(5.0f, 5.0f, -3.0f), vec3(1.0f, 0.14f, 0.07f)};

    for (Shader* shader : {game.textureShader.get(), game.pbrShader.get(), game.textureBloomShader.get(),
                           game.instancingShader.get()}) {
        SCOPED_TRACE(shader->fragmentSource + " / " + shader->vertexSource);
        setPerFrameUniforms(shader, camera, moon, lantern);
        EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(shader->program));
        mat4 viewProj(0.0f);
        glGetUniformfv(shader->program, shader->getUniformLocation("viewProjMatrix"), glm::value_ptr(viewProj));
        EXPECT_EQ(viewProj, camera.getViewProjectionMatrix());
        const std::pair<const char*, vec3> vectors[] = {
            {"camera_world", camera.getPosition()}, {"dirL.color", moon.color},
            {"dirL.direction", moon.direction},     {"pointL.color", lantern.color},
            {"pointL.position", lantern.position},  {"pointL.attenuation", lantern.attenuation},
        };
        for (const auto& [name, value] : vectors) {
            vec3 got(0.0f);
            glGetUniformfv(shader->program, shader->getUniformLocation(name), glm::value_ptr(got));
            EXPECT_EQ(got, value) << name;
        }
    }
}

TEST_F(ShaderSetGLTest, ShutdownDropsTheGamesReferencesButNotThoseModelsStillHold)
{
    game.renderingEnabled = true;
    game.loadShaders(false);
    std::shared_ptr<Shader> heldByAModel = game.pbrShader;
    const GLuint composite = game.compositeShader->program;
    game.destroy();
    for (const auto* member : {&game.textureShader, &game.pbrShader, &game.compositeShader, &game.textShader})
        EXPECT_EQ(*member, nullptr);
    EXPECT_FALSE(glIsProgram(composite));
    EXPECT_TRUE(glIsProgram(heldByAModel->program));
    EXPECT_EQ(testgl::currentProgram(), 0);
}

} // namespace
