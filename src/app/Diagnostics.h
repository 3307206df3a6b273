// GLFW errors and OpenGL debug messages on standard output, and the frame rate in the title.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

struct Settings;

void glfwErrorCallback(int code, const char* description);

void GLAPIENTRY glDebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                const GLchar* message, const void* userParam);

std::string formatDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const char* message);

// The title text shown after a second of frames; "" when less than a second has passed.
// Reduces fpsElapsed by one second and resets frameCount when it builds a title.
std::string nextWindowTitle(const std::string& baseTitle, int& frameCount, float& fpsElapsed);

void updateWindowTitle(GLFWwindow* window, const Settings& settings, int& frameCount, float& fpsElapsed);

// One line for a player on Mesa's software rasteriser (GL_RENDERER naming llvmpipe or
// softpipe): what it is and the two settings that make it playable. "" for any other
// renderer, and once the player uses both.
std::string softwareRendererNotice(const std::string& renderer, const Settings& settings);

