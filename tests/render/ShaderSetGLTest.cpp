// The game's eight programs built from the real files, their one-time sampler units, the
// per-frame camera and light uploads, the fog switch and what the renderer frees.
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

#include "ShaderDirFixture.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <memory>
#include <optional>

namespace {

// Starts from -1 because a failed query leaves the value alone: a name the program lacks gives -1,
// which cannot be mistaken for texture unit 0.
GLint intUniform(Shader& shader, const char* name)
{
    GLint value = -1;
    glGetUniformiv(shader.program, shader.getUniformLocation(name), &value);
    return value;
}

// Asks the driver for the location directly, so reading a value adds nothing to the shader's own
// location cache.
float floatUniform(Shader& shader, const char* name)
{
    GLfloat value = -1.0f;
    glGetUniformfv(shader.program, glGetUniformLocation(shader.program, name), &value);
    return value;
}

class ShaderSetGLTest : public testgl::GlTest {
protected:
    // The base goes first because it may skip the test. A skip only returns from the base's
    // function, hence the check before the folder is entered.
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        if (!IsSkipped())
            cwd_.emplace(projectDir());
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp; resetting an empty optional, as after a skip, does
        // nothing.
        cwd_.reset();
        testgl::GlTest::TearDown();
    }

    // Optional so that it can be created after the base SetUp rather than together with the
    // fixture.
    std::optional<ScopedWorkingDir> cwd_;
};

struct Expected {
    // A pointer to member lets one table name the field before any ShaderSet exists; the loop
    // applies it to each renderer's own set.
    std::shared_ptr<Shader> ShaderSet::*member;
    const char* vertex;
    const char* gameFragment;
    const char* freeCameraFragment;
};

TEST_F(ShaderSetGLTest, EachMemberGetsItsFilesInBothModes)
{
    // The vertex file does not depend on the mode. Four rows differ in their fragment file, and
    // the others repeat one name in both columns. pbrShader and instancingShader share fragment
    // files and differ only in the vertex stage.
    const Expected table[] = {
        {&ShaderSet::textureShader, "texture.vert", "texture_fog.frag", "texture.frag"},
        {&ShaderSet::pbrShader, "texture.vert", "pbr_fog.frag", "pbr.frag"},
        {&ShaderSet::compositeShader, "framebuffer.vert", "framebuffer.frag", "framebuffer.frag"},
        {&ShaderSet::textureBloomShader, "texture.vert", "texture_all.frag", "texture_bloom.frag"},
        {&ShaderSet::blurShader, "framebuffer.vert", "gaussBlur.frag", "gaussBlur.frag"},
        {&ShaderSet::particleShader, "particles.vert", "particles.frag", "particles.frag"},
        {&ShaderSet::textShader, "text2d.vert", "text2d.frag", "text2d.frag"},
        {&ShaderSet::instancingShader, "instancing.vert", "pbr_fog.frag", "pbr.frag"},
        {&ShaderSet::chainFirstDownShader, "framebuffer.vert", "bloomFirstDown.frag", "bloomFirstDown.frag"},
        {&ShaderSet::chainDownShader, "framebuffer.vert", "bloomDown.frag", "bloomDown.frag"},
        {&ShaderSet::chainUpShader, "framebuffer.vert", "bloomUp.frag", "bloomUp.frag"},
    };
    for (bool freeCamera : {false, true}) {
        SCOPED_TRACE(freeCamera ? "free camera" : "game");
        // Lives for one turn of the loop, so each mode is checked on freshly built programs.
        const Renderer renderer(freeCamera, true, 1.0f, false);
        const ShaderSet& programs = renderer.programs();
        for (const Expected& e : table) {
            const std::shared_ptr<Shader>& shader = programs.*e.member;
            // An assertion, as the next lines dereference the pointer.
            ASSERT_NE(shader, nullptr);
            EXPECT_EQ(shader->vertexSource, e.vertex);
            EXPECT_EQ(shader->fragmentSource, freeCamera ? e.freeCameraFragment : e.gameFragment);
        }
        // A sampler reads 0 by default, so the checks for 0 mainly show that the name exists,
        // while the 1 of bloomTexture must have been set.
        EXPECT_EQ(intUniform(*programs.compositeShader, "screenTexture"), 0);
        EXPECT_EQ(intUniform(*programs.compositeShader, "bloomTexture"), 1);
        EXPECT_EQ(intUniform(*programs.blurShader, "screenTexture"), 0);
        for (Shader* chain : {programs.chainFirstDownShader.get(), programs.chainDownShader.get(),
                                    programs.chainUpShader.get()})
            EXPECT_EQ(intUniform(*chain, "screenTexture"), 0);
        EXPECT_NE(renderer.quadVao(), 0u);
        // Construction leaves the text program current, so code that draws next has to bind its
        // own.
        EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(programs.textShader->program));
    }
}

TEST_F(ShaderSetGLTest, FogSwitchFlipsTheThreeFogProgramsAndNeverTheGhosts)
{
    FrameDescription frame;
    Renderer renderer(false, frame.fogActive, 1.0f, false);
    const ShaderSet& programs = renderer.programs();
    // Plain pointers suffice here: the renderer outlives them and its set owns the shaders.
    Shader* fogged[] = {programs.textureShader.get(), programs.pbrShader.get(), programs.instancingShader.get()};
    // A frame starts out in fog, and the programs agree with it, so the first press already
    // changes the picture.
    EXPECT_TRUE(frame.fogActive);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 1.0f);

    frame.fogActive = false;
    // The flag is only data in the frame; this call carries it to the three programs, as 1.0 or
    // 0.0 in a float uniform.
    renderer.drawScene(frame);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 0.0f);
    frame.fogActive = true;
    renderer.drawScene(frame);
    for (Shader* shader : fogged)
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 1.0f);
    EXPECT_EQ(glGetUniformLocation(programs.textureBloomShader->program, "fogActive"), -1);

    // Sending fog changes the current program and ends on instancingShader, so a caller must bind
    // again before setting other uniforms.
    sendFog(programs, false);
    EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(programs.instancingShader->program));
}

TEST_F(ShaderSetGLTest, ProgramsStartWithTheGamesFogStateNotTheFilesOwn)
{
    const Renderer renderer(false, false, 1.0f, false); // the files start at 1.0
    const ShaderSet& programs = renderer.programs();
    // No frame has been drawn, so the 0 can only come from the renderer's construction.
    for (Shader* shader : {programs.textureShader.get(), programs.pbrShader.get(), programs.instancingShader.get()})
        EXPECT_EQ(floatUniform(*shader, "fogActive"), 0.0f);
}

TEST_F(ShaderSetGLTest, PerFrameUniformsCarryTheCameraAndBothLights)
{
    const Renderer renderer(false, true, 1.0f, false);
    const ShaderSet& programs = renderer.programs();
    FrameDescription frame;
    frame.camera.eye = vec3(1.0f, 2.0f, 3.0f);
    frame.camera.view = glm::lookAt(frame.camera.eye, vec3(0.0f), vec3(0.0f, 1.0f, 0.0f));
    // The view is applied to a point first, then the projection, so the view stands on the right.
    frame.camera.viewProjection = glm::perspective(glm::radians(60.0f), 1.5f, 0.1f, 45.0f) * frame.camera.view;
    const DirectionalLight& moon = frame.lights.moon;
    const PointLight& lantern = frame.lights.lamp;
    EXPECT_EQ(moon.direction, glm::normalize(vec3(0.0f, -1.0f, -1.0f)));
    EXPECT_EQ(lantern.position, vec3(5.0f, 5.0f, -3.0f));

    for (Shader* shader : {programs.textureShader.get(), programs.pbrShader.get(), programs.textureBloomShader.get(),
                           programs.instancingShader.get()}) {
        // Both names are needed: the pbr and instancing programs have the same fragment file, and
        // it alone would not tell which one failed.
        SCOPED_TRACE(shader->fragmentSource + " / " + shader->vertexSource);
        // Binds the shader itself; no use() is needed beforehand.
        setPerFrameUniforms(*shader, frame.camera, frame.lights);
        EXPECT_EQ(testgl::currentProgram(), static_cast<GLint>(shader->program));
        mat4 viewProj(0.0f);
        glGetUniformfv(shader->program, shader->getUniformLocation("viewProjMatrix"), glm::value_ptr(viewProj));
        EXPECT_EQ(viewProj, frame.camera.viewProjection);
        const std::pair<const char*, vec3> vectors[] = {
            {"camera_world", frame.camera.eye},     {"dirL.color", moon.color},
            {"dirL.direction", moon.direction},     {"pointL.color", lantern.color},
            {"pointL.position", lantern.position},  {"pointL.attenuation", lantern.attenuation},
        };
        for (const auto& [name, value] : vectors) {
            // Zeroed for each name, so a value left from the previous one cannot pass for this
            // one.
            vec3 got(0.0f);
            glGetUniformfv(shader->program, shader->getUniformLocation(name), glm::value_ptr(got));
            EXPECT_EQ(got, value) << name;
        }
    }
}

TEST_F(ShaderSetGLTest, TheRendererFreesItsProgramsButNotThoseStillHeldElsewhere)
{
    // A program left current by earlier work would keep the framework from making its debug
    // program, and the assertion below would fail.
    glUseProgram(0);
    auto renderer = std::make_unique<Renderer>(false, true, 1.0f, false);
    // A second owner, so this program must outlive the renderer while its siblings go.
    std::shared_ptr<Shader> held = renderer->programs().pbrShader;
    // The GL names are copied out as numbers now, because the objects holding them are gone after
    // the reset.
    const GLuint composite = renderer->programs().compositeShader->program;
    const GLuint quad = renderer->quadVao();
    // The framework comes first: its debug program is made, as no other is current yet.
    ASSERT_NE(renderer->framework().defaultShader(), nullptr);
    const GLuint debugProgram = renderer->framework().defaultShader()->program;
    const GLuint builtinMesh = renderer->framework().builtinMeshVao();
    renderer.reset();
    EXPECT_FALSE(glIsProgram(composite));
    EXPECT_FALSE(glIsVertexArray(quad));
    EXPECT_FALSE(glIsProgram(debugProgram));
    EXPECT_FALSE(glIsVertexArray(builtinMesh));
    EXPECT_TRUE(glIsProgram(held->program));
}

} // namespace
