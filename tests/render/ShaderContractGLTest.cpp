// The GLSL files are data the code relies on by name: every uniform the code sets must be
// live in the program it sets it on (or the value silently goes nowhere), and every live
// uniform must be one the code sets (or it silently reads zero).
#include "render/Framework.h"
#include "render/ShaderSet.h"

#include "ShaderDirFixture.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// Takes the left set by value and merges into that copy, so the shared constants stay unchanged. A
// name present on both sides is kept once.
Names operator+(Names a, const Names& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// What the frame loop, the model draw, the particles, the HUD and the passes upload.
const Names PerFrame = {"viewProjMatrix", "camera_world", "dirL.color", "dirL.direction",
                        "pointL.color", "pointL.position", "pointL.attenuation"};
const Names PerModel = {"modelMatrix", "normalMatrix"};
const Names PhongMaterial = {"textureAvailable", "materialCoefficients", "specularAlpha", "diffuseColor",
                             "ambientColor", "specularColor", "diffuseTexture", "specularTexture",
                             "normalTexture", "ambientTexture"};
const Names PbrMaterial = {"textureAvailable", "diffuseColor", "albedoTexture", "aoTexture", "normalTexture"};
// Bound too, to the texture aoTexture holds (occlusion, metallic and roughness packed in one):
// a program that read them would fetch that texture three times over.
const Names PackedPbrMaps = {"metallicTexture", "roughTexture"};
const Names Fog = {"fogActive"};

// A contract can only pass if set and absent share no name, since a shared one would have to be
// active and inactive at once.
struct ProgramContract {
    std::string name;
    ProgramFiles files;
    Names set;    // must all be active
    Names absent; // must not be active
};

// Builds the expectations for one mode. The fog switch moves between the two sides: with
// freeCamera false fogActive is required and noFog is empty, with freeCamera true fogActive is
// forbidden and fog is empty. For instancing, absent therefore holds four names in the first case
// and five in the second.
std::vector<ProgramContract> contracts(bool freeCamera)
{
    const ShaderSetFiles f = shaderSetFiles(freeCamera);
    const Names fog = freeCamera ? Names{} : Fog;
    const Names noFog = freeCamera ? Fog : Names{};
    return {
        {"texture", f.texture, PerFrame + PerModel + PhongMaterial + fog, noFog},
        {"pbr", f.pbr, PerFrame + PerModel + PbrMaterial + fog, noFog + PackedPbrMaps},
        {"particle", f.particle, {"CameraRight_worldspace", "CameraUp_worldspace", "VP", "textureSampler"}, {}},
        // The ghosts never receive the fog switch.
        {"textureBloom", f.textureBloom, PerFrame + PerModel + PhongMaterial, Fog},
        {"instancing", f.instancing, PerFrame + PbrMaterial + fog, PerModel + noFog + PackedPbrMaps},
        {"composite", f.composite, {"screenTexture", "bloomTexture", "brightness"}, PerFrame},
        {"blur", f.blur, {"screenTexture", "horizontal", "sourceStride"}, PerFrame},
        {"text", f.text, {"textureSampler", "tint", "windowExposure"}, PerFrame},
        {"chainFirstDown", f.chainFirstDown, {"screenTexture"}, PerFrame},
        {"chainDown", f.chainDown, {"screenTexture"}, PerFrame},
        {"chainUp", f.chainUp, {"screenTexture"}, PerFrame},
    };
}

// A file that can't be opened gives an empty string and no error here, so the problem first shows
// up when the text is built.
std::string readShaderFile(const std::string& name)
{
    std::ifstream file(projectDir() / "assets" / "shader" / name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compiles and links without the fatal path, so a broken file fails one test, not the run.
struct Build {
    // The caller owns this program and deletes it, also when ok is false.
    GLuint program = 0;
    std::vector<std::string> logs; // every non-empty compile or link log
    bool ok = false;
};

// Needs a current GL context. Both stages are compiled and the link is tried even after a compile
// failure, so one call gathers the messages of all three steps.
Build build(const std::string& vertexText, const std::string& fragmentText)
{
    Build b;
    GLuint stages[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const std::string* texts[2] = {&vertexText, &fragmentText};
    bool compiled = true;
    for (int i = 0; i < 2; ++i) {
        const char* source = texts[i]->c_str();
        glShaderSource(stages[i], 1, &source, nullptr);
        glCompileShader(stages[i]);
        GLint status = 0;
        glGetShaderiv(stages[i], GL_COMPILE_STATUS, &status);
        compiled = compiled && status;
        char log[4096] = {};
        glGetShaderInfoLog(stages[i], sizeof log, nullptr, log);
        // Checked whatever the status says, because a driver may also log warnings for a stage
        // that compiled.
        if (log[0] != '\0')
            b.logs.emplace_back(log);
    }
    b.program = glCreateProgram();
    glAttachShader(b.program, stages[0]);
    glAttachShader(b.program, stages[1]);
    glLinkProgram(b.program);
    GLint linked = 0;
    glGetProgramiv(b.program, GL_LINK_STATUS, &linked);
    char log[4096] = {};
    glGetProgramInfoLog(b.program, sizeof log, nullptr, log);
    if (log[0] != '\0')
        b.logs.emplace_back(log);
    // A shader still attached is only marked for deletion here; GL frees it once the program goes.
    glDeleteShader(stages[0]);
    glDeleteShader(stages[1]);
    b.ok = compiled && linked;
    return b;
}

// Asks the linked program, not the source text: a uniform that is declared but optimised away is
// not listed. Struct members are reported one by one under dotted names, which is why the
// contracts spell out dirL.color and dirL.direction.
Names activeUniforms(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    Names names;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        glGetActiveUniformName(program, static_cast<GLuint>(i), sizeof name, nullptr, name);
        names.insert(name);
    }
    return names;
}

// The parameter is the freeCamera flag. Only TEST_P bodies may call GetParam; the TEST_F tests
// below run once, without a parameter.
class ShaderContractGLTest : public testgl::GlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShaderContractGLTest, EveryProgramBuildsCleanlyAndUsesExactlyWhatTheCodeSets)
{
    for (const ProgramContract& c : contracts(GetParam())) {
        SCOPED_TRACE(c.name + ": " + c.files.vertex + " + " + c.files.fragment);
        Build b = build(readShaderFile(c.files.vertex), readShaderFile(c.files.fragment));
        // Fatal on purpose: a program that failed to link has no meaningful uniform list to
        // compare. It also ends the loop, so later programs in this mode are not checked.
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.logs, std::vector<std::string>{});

        const Names active = activeUniforms(b.program);
        Names uploadedButDead;
        // set_difference needs both ranges sorted alike, which std::set guarantees. If chainDown
        // had screenTexture and gain active, this first difference would be empty and the second
        // would hold gain.
        std::set_difference(c.set.begin(), c.set.end(), active.begin(), active.end(),
                            std::inserter(uploadedButDead, uploadedButDead.end()));
        EXPECT_EQ(uploadedButDead, Names{}) << "uniforms the code sets but the program ignores";
        Names neverUploaded;
        std::set_difference(active.begin(), active.end(), c.set.begin(), c.set.end(),
                            std::inserter(neverUploaded, neverUploaded.end()));
        EXPECT_EQ(neverUploaded, Names{}) << "active uniforms nothing sets";
        // An active name from absent already fails the comparison above, as it is not in set; this
        // check names the forbidden uniform directly.
        for (const std::string& name : c.absent)
            EXPECT_EQ(active.count(name), 0u) << name;
        glDeleteProgram(b.program);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShaderContractGLTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FreeCamera" : "Game"; });

// Eleven programs with two stages give 22 file slots per mode, and the set folds shared files and
// both modes into 18 names. An unused file left in the folder fails the test just as a missing one
// does, so adding or removing a shader means updating the count too.
TEST_F(ShaderContractGLTest, TheShaderFolderHoldsExactlyTheFilesBothModesUse)
{
    std::set<std::string> used;
    for (bool freeCamera : {false, true})
        for (const ProgramContract& c : contracts(freeCamera)) {
            used.insert(c.files.vertex);
            used.insert(c.files.fragment);
        }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(projectDir() / "assets" / "shader"))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, used);
    EXPECT_EQ(used.size(), 18u);
}

// These sources come as vertex and fragment text in a pair, so no file is read. Only the build and
// its logs are checked, not the uniforms.
TEST_F(ShaderContractGLTest, BuiltinRegistryProgramsBuildCleanly)
{
    EXPECT_EQ(builtinShaders.size(), 11u);
    for (const auto& [name, sources] : builtinShaders) {
        SCOPED_TRACE(name);
        Build b = build(sources.first, sources.second);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.logs, std::vector<std::string>{});
        glDeleteProgram(b.program);
    }
}

} // namespace
