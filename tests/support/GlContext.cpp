/*
 * Opens one hidden OpenGL window on first use and lends its context to every GlTest. context()
 * runs create() once and remembers the outcome, so a failure is not tried again and its reason
 * stays available to skipReason(). The debug callback appends to the shared State; SetUp empties
 * that list after resetting GL state, and TearDown fails the test if anything was added since.
 */
#include "support/GlContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testgl {

namespace {

struct State {
    GLFWwindow* window = nullptr;
    std::string reason;
    std::vector<std::string> messages;
};

State& state()
{
    static State s;
    return s;
}

// Keeps errors, undefined behaviour and deprecated use; other types, such as performance notes,
// are dropped and so cannot fail a test.
void GLAPIENTRY collect(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*)
{
    if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR ||
        type == GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR)
        state().messages.emplace_back(message);
}

std::string lastGlfwError;

// Runs at exit, before the leak check: the driver's rasteriser threads are joined here rather
// than left running while LeakSanitizer stops and scans every thread.
void destroy()
{
    State& s = state();
    if (s.window == nullptr)
        return;
    glfwDestroyWindow(s.window);
    s.window = nullptr;
    glfwTerminate();
}

void rememberGlfwError(int, const char* description) { lastGlfwError = description; }

State& create()
{
    State& s = state();
    glfwSetErrorCallback(rememberGlfwError);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        s.reason = "no display (set DISPLAY to an Xvfb server)";
        return s;
    }
    // A busy X server can refuse a connection for a moment when many tests start at once.
    bool initialised = glfwInit();
    // Up to 20 more tries, 100 ms apart: about two seconds of waiting before the tests are
    // skipped.
    for (int attempt = 0; !initialised && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        initialised = glfwInit();
    }
    if (!initialised) {
        s.reason = "glfwInit failed: " + lastGlfwError;
        return s;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    s.window = glfwCreateWindow(WindowWidth, WindowHeight, "gltest", nullptr, nullptr);
    if (s.window == nullptr) {
        s.reason = "no OpenGL 4.3 core context: " + lastGlfwError;
        glfwTerminate();
        return s;
    }
    glfwMakeContextCurrent(s.window);
    // Must be set before glewInit, which may otherwise leave entry points unloaded in a core
    // profile.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        s.reason = "glewInit failed";
        glfwDestroyWindow(s.window);
        s.window = nullptr;
        glfwTerminate();
        return s;
    }
    glDebugMessageCallback(collect, nullptr);
    // Synchronous output runs the callback inside the GL call that caused it, so the list needs no
    // lock.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glViewport(0, 0, WindowWidth, WindowHeight);
    // Registered after state() has built its static, so at exit destroy() runs first and still
    // finds a living State. The failure paths above clean up for themselves and never register it.
    std::atexit(destroy);
    return s;
}

} // namespace

GLFWwindow* context()
{
    static State& s = create();
    return s.window;
}

const std::string& skipReason()
{
    // Makes sure the attempt has been made, since the reason is empty before it.
    context();
    return state().reason;
}

int currentProgram()
{
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

std::vector<std::string> takeDebugMessages()
{
    std::vector<std::string> taken;
    taken.swap(state().messages);
    return taken;
}

void GlTest::SetUp()
{
    if (context() == nullptr)
        GTEST_SKIP() << skipReason();
    // Each test starts from the state it would find after start-up.
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, WindowWidth, WindowHeight);
    takeDebugMessages();
}

void GlTest::TearDown()
{
    // GoogleTest calls TearDown even when SetUp skipped the test.
    if (context() == nullptr)
        return;
    glFinish();
    EXPECT_EQ(takeDebugMessages(), std::vector<std::string>{}) << "GL debug errors during the test";
}

unsigned primitivesDrawnBy(const std::function<void()>& draw)
{
    GLuint query = 0, primitives = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    // Asking for GL_QUERY_RESULT waits until the driver has finished counting.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
}

} // namespace testgl
