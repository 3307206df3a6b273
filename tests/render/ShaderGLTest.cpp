/*
 * Checks Shader on a live GL context through its public fields as well as its methods. The inline
 * tests build small programs from text and compare what the driver reports with what was set,
 * while the file test enters a prepared folder before construction. Failures end the process
 * inside the constructor, so each of those cases runs in a death test child whose output and exit
 * code are matched. The order there matters: files first, then the working directory, then the
 * redirected streams, and the Shader last.
 */
#include "render/Framework.h"
#include "render/Shader.h"

#include "ShaderDirFixture.h"
#include "support/GlContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <unistd.h>

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Each uniform feeds an output. A GLSL compiler may drop one that does not, and its location would
// then read -1.
const char* const PassVertex = R"(#version 430 core
layout(location = 0) in vec3 position;
out vec3 tint;
uniform mat4 transform;
uniform mat3 basis;
void main() { tint = basis * position; gl_Position = transform * vec4(position, 1.0); }
)";

// The int uniform ends up in alpha as float(mode), which keeps it active beside the float ones.
const char* const PassFragment = R"(#version 430 core
in vec3 tint;
uniform vec3 color;
uniform int mode;
uniform float gain;
out vec4 fragColor;
void main() { fragColor = vec4(color * gain + tint, float(mode)); }
)";

class ShaderGLTest : public testgl::GlTest {};

TEST_F(ShaderGLTest, LocationCacheAsksOncePerNameAndKeepsMissingNames)
{
    // The InlineSources tag picks the constructor that takes source text; without it the two
    // strings are file names.
    Shader shader(InlineSources{}, PassVertex, PassFragment);
    const GLint color = shader.getUniformLocation("color");
    EXPECT_NE(color, -1);
    EXPECT_EQ(shader.getUniformLocation("color"), color);
    // One entry after two requests shows that the repeat reused the stored location, and that
    // construction itself caches nothing.
    EXPECT_EQ(shader.uniformLocations.size(), 1u);

    // A name the program lacks is no error: it is remembered as -1, and setting it does nothing.
    EXPECT_EQ(shader.getUniformLocation("notThere"), -1);
    // glUniform calls write to the current program, and GL ignores them for location -1.
    shader.use();
    shader.setUniform("notThere", vec3(1.0f));
    shader.setUniform("notThere", 3);
    // The key is the name alone: the vec3 and the int call share one entry, so color and notThere
    // make two.
    EXPECT_EQ(shader.uniformLocations.size(), 2u);
    EXPECT_EQ(shader.uniformLocations.at("notThere"), -1);
    // Struct members and array elements are separate keys, exactly as the callers spell them.
    shader.getUniformLocation("dirL.color");
    EXPECT_EQ(shader.uniformLocations.size(), 3u);
}

TEST_F(ShaderGLTest, SettersUploadEachTypeColumnByColumn)
{
    Shader shader(InlineSources{}, PassVertex, PassFragment);
    shader.use();
    // glm takes the numbers column by column, so transform[0] is (1, 2, 3, 4) and 5 opens the
    // second column. As all values differ, a transposed upload would swap 2 and 5 and fail.
    const mat4 transform(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const mat3 basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
    shader.setUniform("transform", transform);
    shader.setUniform("basis", basis);
    shader.setUniform("color", vec3(0.25f, 0.5f, 0.75f));
    shader.setUniform("mode", 7);
    shader.setUniform("gain", 2.5f);

    // Zeros differ from every expected value, so a query that writes nothing cannot pass.
    mat4 gotTransform(0.0f);
    mat3 gotBasis(0.0f);
    vec3 gotColor(0.0f);
    GLint gotMode = 0;
    GLfloat gotGain = 0.0f;
    glGetUniformfv(shader.program, shader.getUniformLocation("transform"), glm::value_ptr(gotTransform));
    glGetUniformfv(shader.program, shader.getUniformLocation("basis"), glm::value_ptr(gotBasis));
    glGetUniformfv(shader.program, shader.getUniformLocation("color"), glm::value_ptr(gotColor));
    glGetUniformiv(shader.program, shader.getUniformLocation("mode"), &gotMode);
    glGetUniformfv(shader.program, shader.getUniformLocation("gain"), &gotGain);
    EXPECT_EQ(gotTransform, transform);
    EXPECT_EQ(gotBasis, basis);
    EXPECT_EQ(gotColor, vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(gotMode, 7);
    EXPECT_EQ(gotGain, 2.5f);
}

TEST_F(ShaderGLTest, DestroyingAnyShaderLeavesNoProgramCurrent)
{
    Shader other(InlineSources{}, PassVertex, PassFragment);
    GLuint deleted = 0;
    {
        Shader doomed(InlineSources{}, PassVertex, PassFragment);
        deleted = doomed.program;
        // The program bound at the end of the block is other, not doomed, yet 0 is expected
        // afterwards: after any Shader dies, callers must call use() again. It also lets doomed go
        // at once, since GL only marks a program for deletion while it is current.
        other.use();
    }
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(glIsProgram(deleted));
    EXPECT_TRUE(glIsProgram(other.program));
}

TEST_F(ShaderGLTest, DefaultConstructorBuildsTheRedDebugProgram)
{
    Shader shader;
    EXPECT_TRUE(shader.sourcesInline);
    EXPECT_EQ(shader.vertexSource, debugVertexSource);
    EXPECT_EQ(shader.fragmentSource, debugFragmentSource);
    vec3 color(0.0f);
    // Here fragColor is a uniform, unlike the output of that name in PassFragment. It reads red
    // though this test calls no setter.
    glGetUniformfv(shader.program, shader.getUniformLocation("fragColor"), glm::value_ptr(color));
    EXPECT_EQ(color, vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(ShaderGLTest, FileModeReadsFromTheShaderFolderOfTheWorkingDirectory)
{
    const auto dir = makeShaderDir("FileMode", {{"pass.vert", PassVertex}, {"pass.frag", PassFragment}});
    // Must come before the Shader, which resolves bare names under assets/shader in the working
    // directory.
    ScopedWorkingDir cwd(dir);
    Shader shader("pass.vert", "pass.frag");
    EXPECT_FALSE(shader.sourcesInline);
    // In file mode the source fields keep the file names, not the text read from them.
    EXPECT_EQ(shader.vertexSource, "pass.vert");
    EXPECT_NE(shader.getUniformLocation("gain"), -1);
}

// Each fatal case: the files present, the two names asked for, what the output must say and
// what it must not (the second stage is never touched when the first one fails).
struct FatalCase {
    // Also becomes the test's suffix, so it must be unique and hold only characters gtest accepts
    // in a test name.
    const char* name;
    std::map<std::string, std::string> files;
    const char* vertex;
    const char* fragment;
    std::string expected;
    std::string absent;
    friend void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }
};

const char* const BrokenFragment = "#version 430 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n";
const char* const BrokenVertex = "#version 430 core\nvoid main() { gl_Position = nothingHere; }\n";
// Reads an input no vertex stage writes: compiles alone, fails to link.
const char* const UnmatchedFragment =
    "#version 430 core\nin vec3 neverWritten;\nout vec4 c;\nvoid main() { c = vec4(neverWritten, 1.0); }\n";

std::vector<FatalCase> fatalCases()
{
    // The cases follow the constructor's order: open and compile the vertex stage, open and
    // compile the fragment stage, link. Each later case supplies valid input for the stages before
    // it, so only its own step can fail.
    return {
        {"MissingVertexFile", {}, "missing.vert", "missing.frag",
         "Couldn't open shader file: assets/shader/missing.vert: No such file or directory\n", "missing.frag"},
        {"MissingFragmentFile", {{"pass.vert", PassVertex}}, "pass.vert", "gone.frag",
         "Couldn't open shader file: assets/shader/gone.frag: No such file or directory\n", "Failed"},
        {"VertexCompileErrorBeforeFragmentIsOpened", {{"bad.vert", BrokenVertex}}, "bad.vert", "absent.frag",
         "Failed to compile shader: bad.vert\n", "absent.frag"},
        {"FragmentCompileError", {{"pass.vert", PassVertex}, {"bad.frag", BrokenFragment}}, "pass.vert", "bad.frag",
         "Failed to compile shader: bad.frag\n", "pass.vert"},
        {"LinkError", {{"pass.vert", PassVertex}, {"unmatched.frag", UnmatchedFragment}}, "pass.vert",
         "unmatched.frag", "Failed to link shader program:\n", "compile"},
    };
}

class ShaderFatalGLTest : public testgl::GlTest, public ::testing::WithParamInterface<FatalCase> {};

// Fatal messages go to standard output; the child sends it to stderr, where the death test
// looks, and reads a non-terminal stdin so the wait for a key returns at once.
void quietChild()
{
    std::freopen("/dev/null", "r", stdin);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST_P(ShaderFatalGLTest, PrintsItsMessageAndExitsWithOne)
{
    // This style runs the test binary again for the child, instead of continuing from a fork of a
    // process that may hold driver threads. The child therefore repeats the lines below, folder
    // setup included, before it reaches the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase& c = GetParam();
    const auto dir = makeShaderDir(c.name, c.files);
    ScopedWorkingDir cwd(dir);
    EXPECT_EXIT(
        {
            quietChild();
            Shader shader(c.vertex, c.fragment);
        },
        ::testing::ExitedWithCode(1), AllOf(HasSubstr(c.expected), Not(HasSubstr(c.absent))));
}

INSTANTIATE_TEST_SUITE_P(Shader, ShaderFatalGLTest, ::testing::ValuesIn(fatalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShaderGLTest, InlineCompileErrorPrintsTheWholeSourceThenTheLog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            quietChild();
            Shader shader(InlineSources{}, PassVertex, BrokenFragment);
        },
        ::testing::ExitedWithCode(1),
        AllOf(HasSubstr(std::string("Failed to compile shader: ") + BrokenFragment + "\n"),
              HasSubstr("undefinedThing")));
}

} // namespace
