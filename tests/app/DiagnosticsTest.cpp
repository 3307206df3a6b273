#include "app/Diagnostics.h"

#include <gtest/gtest.h>

namespace {

struct DebugCase {
    GLenum source, type;
    GLuint id;
    GLenum severity;
    const char* expected; // "" when nothing is printed
};

class DebugMessage : public testing::TestWithParam<DebugCase> {};

TEST_P(DebugMessage, PrintsTheNamedFields)
{
    const DebugCase& c = GetParam();
    testing::internal::CaptureStdout();
    glDebugCallback(c.source, c.type, c.id, c.severity, 0, "msg", nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.expected[0] ? std::string(c.expected) + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, DebugMessage,
    testing::Values(
        DebugCase{GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_ERROR, 1, GL_DEBUG_SEVERITY_HIGH,
                  "OpenGL Error: msg [Source = Shader Compiler, Type = Error, Severity = High, ID = 1]"},
        DebugCase{GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PERFORMANCE, 131184, GL_DEBUG_SEVERITY_NOTIFICATION,
                  "OpenGL Error: msg [Source = API, Type = Performance, Severity = Unknown, ID = 131184]"},
        DebugCase{0x914A, 0x914B, 7, GL_DEBUG_SEVERITY_MEDIUM,
                  "OpenGL Error: msg [Source = Window System, Type = Deprecated Behavior, Severity = Medium, ID = 7]"},
        DebugCase{GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_TYPE_PORTABILITY, 2, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Third Party, Type = Portability, Severity = Low, ID = 2]"},
        DebugCase{0x914F, 0x914C, 3, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Application, Type = Undefined Behavior, Severity = Low, ID = 3]"},
        DebugCase{0x9150, 0x9150, 4, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Other, Type = Other, Severity = Low, ID = 4]"},
        DebugCase{0x1234, GL_DEBUG_TYPE_MARKER, 5, 0x1,
                  "OpenGL Error: msg [Source = Unknown, Type = Unknown, Severity = Unknown, ID = 5]"},
        DebugCase{GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131185, GL_DEBUG_SEVERITY_LOW, ""},
        DebugCase{GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131218, GL_DEBUG_SEVERITY_LOW, ""}));

TEST(GlfwError, PrintsCodeAndDescription)
{
    testing::internal::CaptureStdout();
    glfwErrorCallback(65543, "Requested OpenGL version 4.3, got version 3.3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GLFW error 65543: Requested OpenGL version 4.3, got version 3.3\n");
}

struct TitleCase {
    int frames;
    float elapsed;
    const char* title;
    int framesAfter;
    float elapsedAfter;
};

class WindowTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle, ShowsRateOncePerSecondAndCarriesTheRest)
{
    TitleCase c = GetParam();
    int frames = c.frames;
    float elapsed = c.elapsed;
    EXPECT_EQ(nextWindowTitle("Murkhollow", frames, elapsed), c.title);
    EXPECT_EQ(frames, c.framesAfter);
    EXPECT_FLOAT_EQ(elapsed, c.elapsedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTitle,
    testing::Values(TitleCase{60, 1.0f, "Murkhollow ... running on 60 FPS -> 16.666667ms/frame ", 0, 0.0f},
                    TitleCase{1, 1.5f, "Murkhollow ... running on 1 FPS -> 1000.000000ms/frame ", 0, 0.5f},
                    TitleCase{30, 0.99f, "", 30, 0.99f}));

} // namespace
