// What the window's events change, one object per window: keyboard and mouse (movement polled
// once per frame, a tap between frames counting as one frame held; toggles on key release;
// mouse look), the keyboard focus, and the framebuffer's size. The entry point (or a test) owns
// it; GLFW's callbacks reach it through the window's user pointer (app/WindowStartup).
// Scripted input (--input) goes through the same events and the same key state. A gamepad's
// reading (app/PadInput) joins the keys' command once per frame.
#pragma once

#include "app/GamepadMenu.h"
#include "app/GamepadSettings.h"
#include "app/KeyTaps.h"
#include "app/MenuCommand.h"
#include "app/PadInput.h"
#include "app/Settings.h"
#include "game/PlayerCommand.h"
#include "render/FrameTargets.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <array>
#include <set>
#include <vector>

class Game;
class Camera;
class GamepadDevices;
class InputRecorder;
class Menu;
class WindowMode;
struct MenuResult;

// What the input acts on; fixed by the entry point (or a test).
struct InputContext {
    Game* game = nullptr;
    Camera* camera = nullptr;
    KeyBindings keys = DefaultKeys;
    bool invertY = false; // moving the mouse forward looks down
    WindowMode* windowMode = nullptr; // F11 and Alt+Enter switch it; none in tests
    GamepadSettings gamepad{};
};

class WindowInput {
public:
    explicit WindowInput(const InputContext& context)
        : context_(context), pad_(context.gamepad), padMenu_(context.gamepad) {}
    // The game the keys act on, once there is one (none while it is built or after it is gone).
    void setGame(Game* game) { context_.game = game; }
    // The pause menu: pausing opens it, and while it is open the keys, the wheel and the mouse
    // are its own. Without one, the pause key pauses and goes on as it always did.
    void setMenu(Menu* menu) { menu_ = menu; }
    // A command from another device (a pad's D-pad, A, B) for the open menu, heard like a key's.
    void menuCommand(MenuCommand command);
    // What the menu asked for since the last call, in order.
    std::vector<MenuResult> takeMenuResults();
    // The menu's changes to the keys and the mouse, from the next event on.
    void setBindings(const KeyBindings& keys) { context_.keys = keys; }
    void setInvertY(bool invertY) { context_.invertY = invertY; }
    void setGamepadSettings(const GamepadSettings& settings);
    // The window points at it.
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // --record: every key, cursor and focus event heard is written there too (or nowhere).
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // The pads plugged in, read once a frame by processInput when it has a window (none in
    // replays, benchmarks and tests, or with the pad disabled).
    void setGamepadDevices(GamepadDevices* devices) { devices_ = devices; }
    // GLFW's joystick event: the playing pad's removal pauses like a lost focus (and is
    // recorded as one).
    void joystickEvent(int jid, int event);
    // Scripted and replayed pad events, read at the next processInput.
    PadInput& pad() { return pad_; }
    // The pad's reading as the last processInput took it; a menu reads it (app/GamepadMenu).
    const PadState& padReading() const { return pad_.reading(); }

    // The window's events. Without a window (tests, replays) no GL state is switched and Escape
    // closes nothing.
    void keyEvent(GLFWwindow* window, int key, int action, int mods);
    void cursorEvent(double x, double y);
    // Scripted and replayed moves: dx, dy pixels from wherever the cursor is now. The first one
    // turns the view like any other, whether or not the window system has placed the cursor yet.
    void moveCursorBy(GLFWwindow* window, double dx, double dy);
    // Losing the focus or being iconified pauses the game at the next processInput, unless the
    // focus came back in the same frame's events; getting it back later does not resume.
    void focusEvent(bool focused);
    void iconifyEvent(bool iconified);
    void framebufferSizeEvent(int width, int height) { framebufferSize_ = {width, height}; }
    // In an open menu: a left click chooses the item under the cursor; the wheel moves along.
    void mouseButtonEvent(GLFWwindow* window, int button, int action);
    void scrollEvent(double dy);
    // The cursor is captured again (the menu closed): the window system may place it anywhere
    // first, so its next position only says where it starts, as at the very start.
    void cursorRecaptured() { firstMouse_ = true; }
    // The cursor is shown (the menu opened) where the window system puts it back: that place
    // is read next frame as where it rests, and only a move from there points at an item.
    void cursorShown() { menuCursorKnown_ = false; }

    // Once per frame: the player's command from the held keys (keys tapped since the last frame
    // count as held for this one). An empty command while the game is paused.
    // frameSeconds: the last frame's length, for the pad's held-direction repeat in menus.
    PlayerCommand processInput(GLFWwindow* window, float frameSeconds = 0.0f);

    // Held down by scripted input; processInput treats it like a real key press.
    void setScriptedKey(int key, bool down);
    bool isKeyDown(GLFWwindow* window, int key) const;

    // F1 and F2's switches, for tests.
    bool wireframeEnabled() const { return wireframe_; }
    bool faceCullingEnabled() const { return faceCulling_; }
    // As the window's last framebuffer-size event left it.
    const PixelSize& framebufferSize() const { return framebufferSize_; }

private:
    // What the bindings make of the held keys.
    PlayerCommand readCommand(GLFWwindow* window) const;
    // The pause key's action, whichever device asked for it.
    void togglePause();
    // The pad's part of a frame's command, and its crouch, held rather than toggled.
    void addPad(PlayerCommand& command);
    bool menuOpen() const;
    void openMenu();
    // A key pressed (or repeated) in the open menu.
    void menuKey(int key, int mods, bool repeat);
    // The item under the cursor, or -1.
    int menuItemUnderCursor(GLFWwindow* window) const;

    InputContext context_;
    InputRecorder* recorder_ = nullptr;
    bool firstMouse_ = true;
    // Doubles: the captured cursor's virtual position grows without bound as the player turns,
    // and in single precision small moves far from the origin would round away.
    double lastX_ = 0.0;
    double lastY_ = 0.0;
    bool wireframe_ = false;
    bool faceCulling_ = true;
    std::array<bool, GLFW_KEY_LAST + 1> scriptedKeys_{};
    KeyTaps keyTaps_;
    // What this frame's window events leave: only a focus still lost after them pauses. Opening a
    // window without a window manager sends it a focus-out and a focus-in at once.
    bool focusLost_ = false;
    bool iconified_ = false;
    PixelSize framebufferSize_;
    PadInput pad_;
    PadMenuReader padMenu_;
    bool padInMenu_ = false; // the pad's reader has been reset for the open menu
    GamepadDevices* devices_ = nullptr;
    bool padRemoved_ = false;
    bool padStandPending_ = false; // the crouch button let go where standing up was blocked
    Menu* menu_ = nullptr;
    std::vector<MenuResult> menuResults_;
    // Keys pressed in the menu: their release is the menu's too, so the Escape that backs out of
    // it, or the pause key that closes it, does nothing more once it is closed.
    std::set<int> menuKeys_;
    bool menuCursorKnown_ = false;
    double menuCursorX_ = 0.0;
    double menuCursorY_ = 0.0;
};
