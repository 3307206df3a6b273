// Keyboard and mouse: movement polled once per frame (a tap between frames counts as one
// frame held), toggles on key release, mouse look.
// Scripted input (--input) goes through the same callbacks and the same key state.
#pragma once

#include "app/Settings.h"
#include "game/PlayerCommand.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

class Game;
class Camera;
class WindowMode;

// What the callbacks act on; set once by the entry point (or a test).
struct InputContext {
    Game* game = nullptr;
    Camera* camera = nullptr;
    KeyBindings keys = DefaultKeys;
    bool invertY = false; // moving the mouse forward looks down
    WindowMode* windowMode = nullptr; // F11 and Alt+Enter switch it; none in tests
};
void setInputContext(InputContext* context);

class InputRecorder;
// --record: every key and cursor event the callbacks see is written there too (or nowhere).
void setInputRecorder(InputRecorder* recorder);

void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void cursorPosCallback(GLFWwindow* window, double x, double y);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void scrollCallback(GLFWwindow* window, double xoffset, double yoffset);
// Losing the focus or being iconified pauses the game at the next processInput, unless the
// focus came back in the same frame's events; getting it back later does not resume.
void windowFocusCallback(GLFWwindow* window, int focused);
void windowIconifyCallback(GLFWwindow* window, int iconified);

// Once per frame: the player's command from the held keys (keys tapped since the last frame
// count as held for this one). An empty command while the game is paused.
PlayerCommand processInput(GLFWwindow* window);

// Hides and captures the cursor for mouse look, with raw motion where the system has it and
// the player wants it.
void captureCursor(GLFWwindow* window, bool rawMotion = true);

// Held down by scripted input; processInput treats it like a real key press.
void setScriptedKey(int key, bool down);
bool isKeyDown(GLFWwindow* window, int key);

// File-scope input state, exposed for tests and the trace.
bool wireframeEnabled();
bool faceCullingEnabled();
void resetInputState();
