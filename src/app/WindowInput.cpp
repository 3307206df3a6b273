#include "app/WindowInput.h"

#include "app/GamepadDevices.h"
#include "app/InputRecording.h"
#include "app/Menu.h"
#include "app/WindowMode.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "render/MenuLayout.h"

#include <optional>

void WindowInput::setScriptedKey(int key, bool down)
{
    if (key >= 0 && key <= GLFW_KEY_LAST)
        scriptedKeys_[static_cast<std::size_t>(key)] = down;
}

bool WindowInput::isKeyDown(GLFWwindow* window, int key) const
{
    if (key == GLFW_KEY_UNKNOWN) // an action the player left without a key
        return false;
    if (key >= 0 && key <= GLFW_KEY_LAST && scriptedKeys_[static_cast<std::size_t>(key)])
        return true;
    if (keyTaps_.wasPressed(key))
        return true;
    return window && glfwGetKey(window, key) == GLFW_PRESS;
}

void WindowInput::keyEvent(GLFWwindow* window, int key, int action, int mods)
{
    if (recorder_)
        recorder_->key(key, action);
    // A key GLFW cannot name: never one of the bindings, not even an action left without a key.
    if (key == GLFW_KEY_UNKNOWN)
        return;
    if (action == GLFW_RELEASE && menuKeys_.erase(key) > 0)
        return;
    // On the press: Alt is often let go before Enter.
    const bool altEnter = key == GLFW_KEY_ENTER && (mods & GLFW_MOD_ALT) != 0;
    if (menuOpen()) {
        if (action == GLFW_PRESS)
            menuKeys_.insert(key);
        if (action == GLFW_PRESS && (key == GLFW_KEY_F11 || altEnter) && context_.windowMode)
            context_.windowMode->toggleFullscreen();
        else if (action != GLFW_RELEASE)
            menuKey(key, mods, action == GLFW_REPEAT);
        return;
    }
    // Paused, only the pause key and Escape are heard.
    const bool paused = context_.game && context_.game->isPaused();
    if (paused && key != context_.keys[ActionPause] && key != GLFW_KEY_ESCAPE)
        return;
    if (action == GLFW_PRESS)
        keyTaps_.pressed(key);
    if (action == GLFW_PRESS && (key == GLFW_KEY_F11 || altEnter) && context_.windowMode)
        context_.windowMode->toggleFullscreen();
    if (action != GLFW_RELEASE || !context_.game)
        return;
    Game& game = *context_.game;
    if (key == context_.keys[ActionPause]) {
        togglePause();
        return;
    }
    if (key == context_.keys[ActionCrouch])
        game.toggleCrouch();
    switch (key) {
    case GLFW_KEY_ESCAPE:
        game.stopTimers();
        if (window)
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case GLFW_KEY_F1:
        wireframe_ = !wireframe_;
        if (window)
            glPolygonMode(GL_FRONT_AND_BACK, wireframe_ ? GL_LINE : GL_FILL);
        break;
    case GLFW_KEY_F2:
        faceCulling_ = !faceCulling_;
        if (window) {
            if (faceCulling_)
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

void WindowInput::cursorEvent(double x, double y)
{
    if (recorder_)
        recorder_->cursor(x, y);
    if (firstMouse_) {
        lastX_ = x;
        lastY_ = y;
        firstMouse_ = false;
    }
    const auto xoffset = static_cast<float>(x - lastX_);
    const auto yoffset = static_cast<float>(lastY_ - y) * (context_.invertY ? -1.0f : 1.0f);
    lastX_ = x;
    lastY_ = y;
    // Paused, the cursor's moves are followed but do not turn the view, so it does not jump
    // at resume either.
    if (context_.camera && !(context_.game && context_.game->isPaused()))
        context_.camera->processMouse(xoffset, yoffset);
}

// The cursor's first event only says where it starts (a real one may be anywhere, and a jump from
// nowhere to there is no move of the player's). A move given as a distance needs no such start:
// it is the start, as the cursor now stands, given first, so the window system's own first
// event (sent at some window sizes and not at others) makes no difference to the turn. The
// recorder hears both, so a recording made of a script replays the same.
void WindowInput::moveCursorBy(GLFWwindow* window, double dx, double dy)
{
    if (firstMouse_) {
        double x = 0.0;
        double y = 0.0;
        if (window)
            glfwGetCursorPos(window, &x, &y);
        cursorEvent(x, y);
    }
    cursorEvent(lastX_ + dx, lastY_ + dy);
}

void WindowInput::focusEvent(bool focused)
{
    if (recorder_)
        recorder_->focus(focused);
    focusLost_ = !focused;
}

// Recorded as a focus loss, which pauses alike.
void WindowInput::iconifyEvent(bool iconified)
{
    if (!iconified)
        return;
    if (recorder_)
        recorder_->focus(false);
    iconified_ = true;
}

PlayerCommand WindowInput::processInput(GLFWwindow* window, float frameSeconds)
{
    if ((focusLost_ || iconified_ || padRemoved_) && context_.game) {
        context_.game->setPaused(true);
        openMenu();
    }
    focusLost_ = iconified_ = padRemoved_ = false;
    const PadState& pad = pad_.nextReading(window && devices_ ? devices_->read() : std::nullopt);
    if (recorder_)
        recorder_->pad(pad);
    // The pause key acts on its release: so does the pad's.
    if (pad_.released(PadPause))
        togglePause();
    // In a menu the pad moves, chooses and goes back; what it held as the menu opened is not a press.
    if (menuOpen()) {
        if (padInMenu_) {
            for (const MenuCommand command : padMenu_.next(pad, frameSeconds))
                menuCommand(command);
        } else {
            padMenu_.reset(pad);
            padInMenu_ = true;
        }
    } else {
        padInMenu_ = false;
    }
    // Pointing selects: the cursor is read once a frame, and only a move changes the selection.
    if (menuOpen() && window) {
        double x = 0.0;
        double y = 0.0;
        glfwGetCursorPos(window, &x, &y);
        const bool moved = menuCursorKnown_ && (x != menuCursorX_ || y != menuCursorY_);
        menuCursorKnown_ = true;
        menuCursorX_ = x;
        menuCursorY_ = y;
        if (moved)
            if (const int item = menuItemUnderCursor(window); item >= 0)
                menu_->hover(item);
    }
    PlayerCommand command;
    if (!(context_.game && context_.game->isPaused())) {
        command = readCommand(window);
        addPad(command);
    }
    keyTaps_.clear();
    return command;
}

void WindowInput::setGamepadSettings(const GamepadSettings& settings)
{
    context_.gamepad = settings;
    pad_.setSettings(settings);
    padMenu_ = PadMenuReader(settings);
    padInMenu_ = false;
}

void WindowInput::togglePause()
{
    if (!context_.game)
        return;
    // The open menu closes as its Resume does; otherwise the pause opens it.
    if (menuOpen()) {
        menuResults_.push_back(menu_->resume());
        return;
    }
    const bool paused = context_.game->isPaused();
    context_.game->setPaused(!paused);
    if (!paused)
        openMenu();
}

void WindowInput::joystickEvent(int jid, int event)
{
    if (!devices_ || !devices_->joystickEvent(jid, event))
        return;
    if (recorder_)
        recorder_->focus(false);
    padRemoved_ = true;
}

void WindowInput::addPad(PlayerCommand& command)
{
    const PadPlay play = padPlayOf(pad_.reading(), pad_.settings());
    command.walk = play.move;
    command.turnRate = play.lookDegreesPerSecond;
    command.jump = command.jump || play.jump;
    command.sprint = command.sprint || play.sprint;
    command.resetCamera = command.resetCamera || play.resetCamera;
    if (!context_.game)
        return;
    // Held, not toggled: down on the press, up again once let go and there is room to stand.
    Game& game = *context_.game;
    const auto crouched = [&game] { return game.snapshot().crouched; };
    if (pad_.pressed(PadCrouch)) {
        padStandPending_ = false;
        if (!crouched())
            game.toggleCrouch();
    }
    if (pad_.released(PadCrouch))
        padStandPending_ = true;
    if (padStandPending_) {
        if (crouched())
            game.toggleCrouch();
        padStandPending_ = crouched();
    }
}

PlayerCommand WindowInput::readCommand(GLFWwindow* window) const
{
    const KeyBindings& keys = context_.keys;
    PlayerCommand command;
    command.forward = isKeyDown(window, keys[ActionForward]);
    command.backward = isKeyDown(window, keys[ActionBackward]);
    command.left = isKeyDown(window, keys[ActionLeft]);
    command.right = isKeyDown(window, keys[ActionRight]);
    command.sprint = isKeyDown(window, keys[ActionSprint]);
    command.jump = isKeyDown(window, keys[ActionJump]);
    command.resetCamera = isKeyDown(window, keys[ActionResetCamera]);
    return command;
}

bool WindowInput::menuOpen() const { return menu_ && menu_->isOpen(); }

void WindowInput::openMenu()
{
    if (menu_ && !menu_->isOpen()) {
        menu_->open();
        // Where the cursor is when the menu opens selects nothing until it moves.
        menuCursorKnown_ = false;
    }
}

std::vector<MenuResult> WindowInput::takeMenuResults()
{
    std::vector<MenuResult> results;
    results.swap(menuResults_);
    return results;
}

void WindowInput::menuKey(int key, int mods, bool repeat)
{
    Menu& menu = *menu_;
    if (menu.waitingForKey()) {
        if (!repeat)
            menuResults_.push_back(menu.keyPressed(key));
        return;
    }
    const KeyBindings& keys = context_.keys;
    if (key == keys[ActionPause]) {
        if (!repeat)
            menuResults_.push_back(menu.resume());
        return;
    }
    std::optional<MenuCommand> command;
    if (key == GLFW_KEY_UP || key == keys[ActionForward])
        command = MenuCommand::Up;
    else if (key == GLFW_KEY_DOWN || key == keys[ActionBackward])
        command = MenuCommand::Down;
    else if (key == GLFW_KEY_LEFT || key == keys[ActionLeft])
        command = MenuCommand::Left;
    else if (key == GLFW_KEY_RIGHT || key == keys[ActionRight])
        command = MenuCommand::Right;
    else if ((key == GLFW_KEY_ENTER && (mods & GLFW_MOD_ALT) == 0) || key == GLFW_KEY_KP_ENTER || key == GLFW_KEY_SPACE)
        command = MenuCommand::Choose;
    else if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_BACKSPACE)
        command = MenuCommand::Back;
    // Held arrows step on; a held Enter or Escape would go on choosing or backing out.
    if (command && (!repeat || *command != MenuCommand::Choose) && (!repeat || *command != MenuCommand::Back))
        menuResults_.push_back(menu.command(*command));
}

int WindowInput::menuItemUnderCursor(GLFWwindow* window) const
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    if (width <= 0 || height <= 0)
        return -1;
    const vec2 point(float(menuCursorX_ / width * 800.0), float((1.0 - menuCursorY_ / height) * 600.0));
    return menuItemAt(planMenu(menu_->view()), point);
}

void WindowInput::mouseButtonEvent(GLFWwindow* window, int button, int action)
{
    if (!menuOpen() || !window || button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS)
        return;
    glfwGetCursorPos(window, &menuCursorX_, &menuCursorY_);
    if (const int item = menuItemUnderCursor(window); item >= 0)
        menuResults_.push_back(menu_->click(item));
}

void WindowInput::menuCommand(MenuCommand command)
{
    if (menuOpen())
        menuResults_.push_back(menu_->command(command));
}

void WindowInput::scrollEvent(double dy)
{
    if (dy != 0.0)
        menuCommand(dy > 0.0 ? MenuCommand::Up : MenuCommand::Down);
}
