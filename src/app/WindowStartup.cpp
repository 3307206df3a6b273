#include "app/WindowStartup.h"

#include "app/Diagnostics.h"
#include "app/Input.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "core/Log.h"
#include "render/Framework.h"
#include "render/HdrFramebuffer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

namespace {

// Where the window's framebuffer-size callback leaves the new size for the frame loop.
PixelSize* framebufferSizeOf(GLFWwindow* window) { return static_cast<PixelSize*>(glfwGetWindowUserPointer(window)); }

void framebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    if (PixelSize* size = framebufferSizeOf(window))
        *size = {width, height};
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
    if (const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        if (const std::string notice = softwareRendererNotice(renderer, settings); !notice.empty())
            core::printLine(notice);
    return window;
}

void connectInput(GLFWwindow* window, InputContext& context, InputRecorder* recorder, bool replay,
                  bool benchmarking, const Settings& settings)
{
    setInputContext(&context);
    setInputRecorder(recorder);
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

void watchFramebufferSize(GLFWwindow* window, PixelSize& size)
{
    glfwGetFramebufferSize(window, &size.width, &size.height);
    glfwSetWindowUserPointer(window, &size);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
}

RenderQuality renderQualityFor(const Settings& settings)
{
    RenderQuality quality{settings.antialiasing, settings.renderScale,
                          settings.halfBloom ? BloomQuality::Half : BloomQuality::Full};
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
