#include "app/Input.h"

#include "app/InputRecording.h"
#include "app/KeyTaps.h"
#include "app/WindowMode.h"
#include "game/Camera.h"
#include "game/Game.h"

#include <GL/glew.h>

#include <array>

namespace {

InputContext* context = nullptr;
bool firstMouse = true;
// Doubles: the captured cursor's virtual position grows without bound as the player turns,
// and in single precision small moves far from the origin would round away.
double lastX = 0.0;
double lastY = 0.0;
bool wireframe = false;
bool faceCulling = true;
std::array<bool, GLFW_KEY_LAST + 1> scriptedKeys{};
KeyTaps keyTaps;
InputRecorder* recorder = nullptr;
// What this frame's window events leave: only a focus still lost after them pauses. Opening a
// window without a window manager sends it a focus-out and a focus-in at once.
bool focusLost = false;
bool iconified = false;

// What the bindings make of the held keys.
PlayerCommand readCommand(GLFWwindow* window);

} // namespace

void setInputContext(InputContext* c) { context = c; }
void setInputRecorder(InputRecorder* r) { recorder = r; }

bool wireframeEnabled() { return wireframe; }
bool faceCullingEnabled() { return faceCulling; }

void resetInputState()
{
    firstMouse = true;
    lastX = lastY = 0.0;
    wireframe = false;
    faceCulling = true;
    scriptedKeys.fill(false);
    keyTaps.clear();
    focusLost = iconified = false;
}

void setScriptedKey(int key, bool down)
{
    if (key >= 0 && key <= GLFW_KEY_LAST)
        scriptedKeys[static_cast<std::size_t>(key)] = down;
}

bool isKeyDown(GLFWwindow* window, int key)
{
    if (key >= 0 && key <= GLFW_KEY_LAST && scriptedKeys[static_cast<std::size_t>(key)])
        return true;
    if (keyTaps.wasPressed(key))
        return true;
    return window && glfwGetKey(window, key) == GLFW_PRESS;
}

void keyCallback(GLFWwindow* window, int key, int, int action, int mods)
{
    if (recorder)
        recorder->key(key, action);
    // Paused, only the pause key and Escape are heard.
    const bool paused = context && context->game && context->game->isPaused();
    if (paused && key != context->keys[ActionPause] && key != GLFW_KEY_ESCAPE)
        return;
    if (action == GLFW_PRESS)
        keyTaps.pressed(key);
    // On the press: Alt is often let go before Enter.
    const bool altEnter = key == GLFW_KEY_ENTER && (mods & GLFW_MOD_ALT) != 0;
    if (action == GLFW_PRESS && (key == GLFW_KEY_F11 || altEnter) && context && context->windowMode)
        context->windowMode->toggleFullscreen();
    if (action != GLFW_RELEASE || !context || !context->game)
        return;
    Game& game = *context->game;
    if (key == context->keys[ActionPause]) {
        game.setPaused(!paused);
        return;
    }
    if (key == context->keys[ActionCrouch])
        game.toggleCrouch();
    switch (key) {
    case GLFW_KEY_ESCAPE:
        game.stopTimers();
        if (window)
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case GLFW_KEY_F1:
        wireframe = !wireframe;
        if (window)
            glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
        break;
    case GLFW_KEY_F2:
        faceCulling = !faceCulling;
        if (window) {
            if (faceCulling)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        break;
    case GLFW_KEY_F3: game.toggleFog(); break;
    case GLFW_KEY_F4: game.toggleHud(); break;
    case GLFW_KEY_F8: game.toggleCulling(); break;
    case GLFW_KEY_F9: game.togglePhysicsDebug(); break;
    default: break;
    }
}

void cursorPosCallback(GLFWwindow*, double x, double y)
{
    if (recorder)
        recorder->cursor(x, y);
    if (firstMouse) {
        lastX = x;
        lastY = y;
        firstMouse = false;
    }
    const auto xoffset = static_cast<float>(x - lastX);
    const auto yoffset = static_cast<float>(lastY - y) * (context && context->invertY ? -1.0f : 1.0f);
    lastX = x;
    lastY = y;
    // Paused, the cursor's moves are followed but do not turn the view, so it does not jump
    // at resume either.
    if (context && context->camera && !(context->game && context->game->isPaused()))
        context->camera->processMouse(xoffset, yoffset);
}

// Mouse buttons and the wheel do nothing; the callbacks exist so GLFW has somewhere to send them.
void mouseButtonCallback(GLFWwindow*, int, int, int) {}
void scrollCallback(GLFWwindow*, double, double) {}

void captureCursor(GLFWwindow* window, bool rawMotion)
{
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    // Raw motion skips the desktop's pointer acceleration, so a turn is the hand's own.
    if (rawMotion && glfwRawMouseMotionSupported())
        glfwSetInputMode(window, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
}

void windowFocusCallback(GLFWwindow*, int focused)
{
    if (recorder)
        recorder->focus(focused != GLFW_FALSE);
    focusLost = focused == GLFW_FALSE;
}

// Recorded as a focus loss, which pauses alike.
void windowIconifyCallback(GLFWwindow*, int isIconified)
{
    if (!isIconified)
        return;
    if (recorder)
        recorder->focus(false);
    iconified = true;
}

PlayerCommand processInput(GLFWwindow* window)
{
    if ((focusLost || iconified) && context && context->game)
        context->game->setPaused(true);
    focusLost = iconified = false;
    PlayerCommand command;
    if (!(context && context->game && context->game->isPaused()))
        command = readCommand(window);
    keyTaps.clear();
    return command;
}

namespace {

PlayerCommand readCommand(GLFWwindow* window)
{
    PlayerCommand command;
    if (!context)
        return command;
    const KeyBindings& keys = context->keys;
    command.forward = isKeyDown(window, keys[ActionForward]);
    command.backward = isKeyDown(window, keys[ActionBackward]);
    command.left = isKeyDown(window, keys[ActionLeft]);
    command.right = isKeyDown(window, keys[ActionRight]);
    command.sprint = isKeyDown(window, keys[ActionSprint]);
    command.jump = isKeyDown(window, keys[ActionJump]);
    command.resetCamera = isKeyDown(window, keys[ActionResetCamera]);
    return command;
}

} // namespace
