// ScriptedInput.cpp's replay half calls into the window's input and GLFW; the parsers never
// do, so these only satisfy the linker of the script and recording harnesses.
#include "app/WindowInput.h"

void WindowInput::setScriptedKey(int, bool) {}
void WindowInput::keyEvent(GLFWwindow*, int, int, int) {}
void WindowInput::cursorEvent(double, double) {}
void WindowInput::focusEvent(bool) {}
extern "C" void glfwGetCursorPos(GLFWwindow*, double*, double*) {}
