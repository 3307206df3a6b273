/*
 * Checks the text that the diagnostics give out: OpenGL debug messages, GLFW errors and the window
 * title with the frame rate. The two callbacks are called directly, as the libraries would call
 * them, and what they print is captured from stdout and compared whole, down to the line break.
 * nextWindowTitle prints nothing; it returns the title and updates the frame count and elapsed
 * time it is given, so its tests check those two as well. None of these tests opens a window.
 */
#include "app/Diagnostics.h"
#include "app/Settings.h"

#include <gtest/gtest.h>

namespace {

struct DebugCase {
    const char* name;
    GLenum source, type;
    GLuint id;
    GLenum severity;
    // Written without the line break, which the test adds for messages that are printed.
    const char* expected; // "" when nothing is printed
};

void PrintTo(const DebugCase& c, std::ostream* os) { *os << c.name; }

class DebugMessage : public testing::TestWithParam<DebugCase> {};

TEST_P(DebugMessage, PrintsTheNamedFields)
{
    const DebugCase& c = GetParam();
    testing::internal::CaptureStdout();
    // The length is passed as 0, yet "msg" is expected in full, so the callback must go by the
    // terminating null and not by the length.
    glDebugCallback(c.source, c.type, c.id, c.severity, 0, "msg", nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.expected[0] ? std::string(c.expected) + "\n" : "");
}

// The pairs to watch are in the ids and severities. Id 131184 is printed while 131185 is not, so
// ids are ignored one by one and not as a range. A notification's severity prints as "Unknown",
// the same word as for a value that is no severity at all.
INSTANTIATE_TEST_SUITE_P(
    Names, DebugMessage,
    testing::Values(
        DebugCase{"shader_compiler_error", GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_ERROR, 1, GL_DEBUG_SEVERITY_HIGH,
                  "OpenGL Error: msg [Source = Shader Compiler, Type = Error, Severity = High, ID = 1]"},
        DebugCase{"api_performance_notification", GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PERFORMANCE, 131184, GL_DEBUG_SEVERITY_NOTIFICATION,
                  "OpenGL Error: msg [Source = API, Type = Performance, Severity = Unknown, ID = 131184]"},
        DebugCase{"window_system_deprecated", 0x914A, 0x914B, 7, GL_DEBUG_SEVERITY_MEDIUM,
                  "OpenGL Error: msg [Source = Window System, Type = Deprecated Behavior, Severity = Medium, ID = 7]"},
        DebugCase{"third_party_portability", GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_TYPE_PORTABILITY, 2, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Third Party, Type = Portability, Severity = Low, ID = 2]"},
        DebugCase{"application_undefined_behavior", 0x914F, 0x914C, 3, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Application, Type = Undefined Behavior, Severity = Low, ID = 3]"},
        DebugCase{"other_source_and_type", 0x9150, 0x9150, 4, GL_DEBUG_SEVERITY_LOW,
                  "OpenGL Error: msg [Source = Other, Type = Other, Severity = Low, ID = 4]"},
        DebugCase{"unknown_source_type_and_severity", 0x1234, GL_DEBUG_TYPE_MARKER, 5, 0x1,
                  "OpenGL Error: msg [Source = Unknown, Type = Unknown, Severity = Unknown, ID = 5]"},
        DebugCase{"ignored_id_131185", GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131185, GL_DEBUG_SEVERITY_LOW, ""},
        DebugCase{"ignored_id_131218", GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131218, GL_DEBUG_SEVERITY_LOW, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlfwError, PrintsCodeAndDescription)
{
    testing::internal::CaptureStdout();
    glfwErrorCallback(65543, "Requested OpenGL version 4.3, got version 3.3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GLFW error 65543: Requested OpenGL version 4.3, got version 3.3\n");
}

// The count and time go in as frames and elapsed, and must come out as framesAfter and
// elapsedAfter. An empty title means there is nothing new to show yet.
struct TitleCase {
    const char* name;
    int frames;
    float elapsed;
    const char* title;
    int framesAfter;
    float elapsedAfter;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class WindowTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle, ShowsRateOncePerSecondAndCarriesTheRest)
{
    TitleCase c = GetParam();
    // The function changes both through references, and the parameter is const, so it works on
    // local copies.
    int frames = c.frames;
    float elapsed = c.elapsed;
    EXPECT_EQ(nextWindowTitle("Murkhollow", frames, elapsed), c.title);
    EXPECT_EQ(frames, c.framesAfter);
    EXPECT_FLOAT_EQ(elapsed, c.elapsedAfter);
}

// Sixty frames in one second give 1000 / 60 = 16.666667 ms. When a second ends late, at 1.5 s, one
// second is taken off and 0.5 s stays for the next one. The rate is the plain frame count, so one
// frame in 1.5 s still reads 1 FPS. At 0.99 s nothing is shown and both counters stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTitle,
    testing::Values(TitleCase{"one_second_of_60", 60, 1.0f, "Murkhollow ... running on 60 FPS -> 16.666667ms/frame ", 0, 0.0f},
                    TitleCase{"late_second_carries_the_rest", 1, 1.5f, "Murkhollow ... running on 1 FPS -> 1000.000000ms/frame ", 0, 0.5f},
                    TitleCase{"before_a_second_keeps_counting", 30, 0.99f, "", 30, 0.99f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// With dynamic resolution the title says the scale next to the rate; without it, as before.
TEST(WindowTitle, NamesTheScaleNextToTheRate)
{
    int frames = 30;
    float elapsed = 1.0f;
    // The scale is cut to two decimals for the title, so 0.5625 reads 0.56.
    EXPECT_EQ(nextWindowTitle("Murkhollow", frames, elapsed, 0.5625f),
              "Murkhollow ... running on 30 FPS -> 33.333333ms/frame at scale 0.56 ");
    // The first call has used up the second and cleared the counters, so both are set again for
    // the call without a scale.
    frames = 30;
    elapsed = 1.0f;
    EXPECT_EQ(nextWindowTitle("Murkhollow", frames, elapsed), "Murkhollow ... running on 30 FPS -> 33.333333ms/frame ");
}

} // namespace
