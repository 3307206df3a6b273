/*
 * Switches one GLFW window between windowed and full screen, keeping its last windowed position
 * and size so that leaving full screen can restore them.
 */
#include "app/WindowMode.h"

#include "core/Log.h"

// Before GLFW: in a unity batch a later file may need GLEW, which must come first.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

WindowMode::WindowMode(GLFWwindow* window, int windowedWidth, int windowedHeight)
    : window_(window), width_(windowedWidth), height_(windowedHeight)
{
    if (!fullscreen())
        glfwGetWindowPos(window_, &x_, &y_);
}

// Asked of GLFW each time, so no separate flag can fall out of step.
bool WindowMode::fullscreen() const { return glfwGetWindowMonitor(window_) != nullptr; }

void WindowMode::toggleFullscreen()
{
    if (fullscreen()) {
        glfwSetWindowMonitor(window_, nullptr, x_, y_, width_, height_, GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        core::printLine("Cannot go full screen: no monitor found");
        return;
    }
    // Must come before the switch: afterwards these calls would report the full-screen geometry.
    glfwGetWindowPos(window_, &x_, &y_);
    glfwGetWindowSize(window_, &width_, &height_);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}
