#include "app/WindowStartup.h"

#include "app/Diagnostics.h"
#include "app/RenderChoice.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WindowInput.h"
#include "core/Log.h"
#include "render/Framework.h"
#include "render/HdrFramebuffer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

namespace {

// GLFW's callbacks take no context of ours: the window's user pointer is its WindowInput, set
// before any of them is.
WindowInput& inputOf(GLFWwindow* window) { return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window)); }

void keyCallback(GLFWwindow* window, int key, int, int action, int mods)
{
    inputOf(window).keyEvent(window, key, action, mods);
}
void cursorPosCallback(GLFWwindow* window, double x, double y) { inputOf(window).cursorEvent(x, y); }
void windowFocusCallback(GLFWwindow* window, int focused) { inputOf(window).focusEvent(focused != GLFW_FALSE); }
void windowIconifyCallback(GLFWwindow* window, int iconified)
{
    inputOf(window).iconifyEvent(iconified != GLFW_FALSE);
}
void framebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    inputOf(window).framebufferSizeEvent(width, height);
}
// Mouse buttons and the wheel work in the menu only.
void mouseButtonCallback(GLFWwindow* window, int button, int action, int)
{
    inputOf(window).mouseButtonEvent(window, button, action);
}
void scrollCallback(GLFWwindow* window, double, double dy) { inputOf(window).scrollEvent(dy); }

// Hides and captures the cursor for mouse look, with raw motion where the system has it and
// the player wants it.
void captureCursor(GLFWwindow* window, bool rawMotion)
{
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    // Raw motion skips the desktop's pointer acceleration, so a turn is the hand's own.
    if (rawMotion && glfwRawMouseMotionSupported())
        glfwSetInputMode(window, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
}

} // namespace

GLFWwindow* openWindow(const Settings& settings)
{
    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit()) {
        failStartup("Failed to init GLFW");
        return nullptr;
    }

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    glfwWindowHint(GLFW_REFRESH_RATE, settings.refreshRate);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // The scene is drawn into a framebuffer of its own, multisampled when the player asks;
    // samples of the window would only smooth the HUD, at a high price in software GL.
    glfwWindowHint(GLFW_SAMPLES, 0);
    // Nothing depth-tests on the window (the composite and the HUD are flat), so it needs no
    // depth or stencil buffer: a window-sized allocation saved, cleared by software GL at start-up.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);

    GLFWwindow* window = nullptr;
    if (settings.fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (mode)
            window = glfwCreateWindow(mode->width, mode->height, settings.title.c_str(), monitor, nullptr);
    } else {
        window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    }
    if (!window) {
        failStartup("Failed to create window");
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(settings.vsync ? 1 : 0);

    glewExperimental = GL_TRUE;
    if (const GLenum err = glewInit(); err != GLEW_OK) {
        failStartup(std::string("Failed to init GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(err)));
        return nullptr;
    }
    // GLEW's probing leaves a harmless GL_INVALID_ENUM behind on core profiles.
    while (glGetError() != GL_NO_ERROR) {
    }

    if (glDebugMessageCallback) {
        glDebugMessageCallback(glDebugCallback, nullptr);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    }

    if (!frameworkContextReady()) {
        failStartup("Failed to init framework");
        return nullptr;
    }
    return window;
}

void connectInput(GLFWwindow* window, WindowInput& input, InputRecorder* recorder, bool replay, bool benchmarking,
                  const Settings& settings)
{
    glfwSetWindowUserPointer(window, &input);
    input.setRecorder(recorder);
    if (!replay) {
        glfwSetKeyCallback(window, keyCallback);
        glfwSetCursorPosCallback(window, cursorPosCallback);
    }
    // A replay pauses where its recording says (focus changes are in it); a benchmark goes on
    // measuring whatever the window manager does.
    if (!replay && !benchmarking) {
        glfwSetWindowFocusCallback(window, windowFocusCallback);
        glfwSetWindowIconifyCallback(window, windowIconifyCallback);
    }
    glfwSetMouseButtonCallback(window, mouseButtonCallback);
    glfwSetScrollCallback(window, scrollCallback);
    captureCursor(window, settings.rawMouse);
}

const PixelSize& watchFramebufferSize(GLFWwindow* window, WindowInput& input)
{
    PixelSize size;
    glfwGetFramebufferSize(window, &size.width, &size.height);
    input.framebufferSizeEvent(size.width, size.height);
    glfwSetWindowUserPointer(window, &input);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    return input.framebufferSize();
}

std::string glRendererName()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

RenderQuality renderQualityFor(const Settings& settings, const RenderChoice& choice)
{
    RenderQuality quality{settings.antialiasing, choice.startScale, choice.bloom};
    if (const int most = supportedSamples(quality.samples); most != quality.samples) {
        core::printLine("Ignoring settings value antialiasing = " + std::to_string(quality.samples)
                        + " (this driver draws at most " + std::to_string(most) + " samples); using "
                        + std::to_string(most));
        quality.samples = most;
    }
    return quality;
}

std::string framebufferFailure(PixelSize size)
{
    return "Failed to create framebuffers of " + std::to_string(size.width) + " x " + std::to_string(size.height)
           + " pixels";
}
