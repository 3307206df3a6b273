// GLFW errors and OpenGL debug messages on standard output, and the frame rate in the title.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <optional>
#include <string>

struct Settings;

void glfwErrorCallback(int code, const char* description);

void GLAPIENTRY glDebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                const GLchar* message, const void* userParam);

std::string formatDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const char* message);

// The title text shown after a second of frames; "" when less than a second has passed.
// Reduces fpsElapsed by one second and resets frameCount when it builds a title. With dynamic
// resolution the scale the frames were drawn at follows the rate.
std::string nextWindowTitle(const std::string& baseTitle, int& frameCount, float& fpsElapsed,
                            std::optional<float> renderScale = std::nullopt);

void updateWindowTitle(GLFWwindow* window, const Settings& settings, int& frameCount, float& fpsElapsed,
                       std::optional<float> renderScale = std::nullopt);
