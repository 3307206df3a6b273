/*
 * Turns GLFW errors and OpenGL debug messages into log lines, and a second's count of frames into
 * a title. The three name functions supply the words for formatDebugMessage, and glDebugCallback
 * prints its result. formatDebugMessage and nextWindowTitle only build strings from their
 * arguments, so they need neither a window nor a context. The frame count and elapsed time belong
 * to the caller, who adds to them each frame and passes them by reference.
 */
#include "app/Diagnostics.h"

#include "app/Settings.h"
#include "core/Log.h"

#include <cstdio>

namespace {

const char* sourceName(GLenum source)
{
    // 0x914B to 0x914D are absent here because typeName reads them as types; as a source they come
    // out as "Unknown".
    switch (source) {
    case GL_DEBUG_SOURCE_API: case 0x9149: return "API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: case 0x914A: return "Window System";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: case 0x914E: return "Shader Compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
    case GL_DEBUG_SOURCE_APPLICATION: case 0x914F: return "Application";
    case GL_DEBUG_SOURCE_OTHER: case 0x9150: return "Other";
    default: return "Unknown";
    }
}

// 0x9150 is both the AMD "other" category and a source above; as a type it also reads "Other".
const char* typeName(GLenum type)
{
    switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "Error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: case 0x914B: return "Deprecated Behavior";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: case 0x914C: return "Undefined Behavior";
    case GL_DEBUG_TYPE_PORTABILITY: return "Portability";
    case GL_DEBUG_TYPE_PERFORMANCE: case 0x914D: return "Performance";
    case GL_DEBUG_TYPE_OTHER: case 0x9150: return "Other";
    default: return "Unknown";
    }
}

// Values outside the three levels, GL_DEBUG_SEVERITY_NOTIFICATION among them, read "Unknown".
const char* severityName(GLenum severity)
{
    switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return "High";
    case GL_DEBUG_SEVERITY_MEDIUM: return "Medium";
    case GL_DEBUG_SEVERITY_LOW: return "Low";
    default: return "Unknown";
    }
}

} // namespace

void glfwErrorCallback(int code, const char* description)
{
    // A null description becomes empty text, since appending a null pointer to a std::string is
    // undefined.
    core::printLine("GLFW error " + std::to_string(code) + ": " + (description ? description : ""));
}

std::string formatDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const char* message)
{
    return std::string("OpenGL Error: ") + (message ? message : "") + " [Source = " + sourceName(source)
        + ", Type = " + typeName(type) + ", Severity = " + severityName(severity) + ", ID = " + std::to_string(id)
        + "]";
}

void GLAPIENTRY glDebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message,
                                const void*)
{
    // These two ids are dropped before any formatting, whatever their source, type or severity.
    if (id == 131185 || id == 131218)
        return;
    core::printLine(formatDebugMessage(source, type, id, severity, message));
}

std::string nextWindowTitle(const std::string& baseTitle, int& frameCount, float& fpsElapsed,
                            std::optional<float> renderScale)
{
    // Leaves both counters untouched, so they go on adding up until a full second is reached.
    if (fpsElapsed < 1.0f)
        return {};
    char ms[64];
    // The average takes the period as exactly one second: 50 frames give "50 FPS ->
    // 20.000000ms/frame".
    std::snprintf(ms, sizeof ms, "%f", 1000.0 / frameCount);
    std::string title = baseTitle + " ... running on " + std::to_string(frameCount) + " FPS -> " + ms + "ms/frame ";
    if (renderScale) {
        char scale[32];
        std::snprintf(scale, sizeof scale, "at scale %.2f ", static_cast<double>(*renderScale));
        title += scale;
    }
    // Subtracting keeps the overshoot for the next period: 1.02 s leaves 0.02 s, where a reset to
    // zero would let the updates drift later.
    fpsElapsed -= 1.0f;
    frameCount = 0;
    return title;
}

void updateWindowTitle(GLFWwindow* window, const Settings& settings, int& frameCount, float& fpsElapsed,
                       std::optional<float> renderScale)
{
    const std::string title = nextWindowTitle(settings.title, frameCount, fpsElapsed, renderScale);
    // Empty means "not yet" and the window keeps its last title; a built title is never empty,
    // even with an empty base title.
    if (!title.empty())
        glfwSetWindowTitle(window, title.c_str());
}
