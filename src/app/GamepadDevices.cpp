/*
 * Keeps a list of the mapped gamepads in step with GLFW's connect and disconnect events, and picks
 * one pad's reading per frame. The constructor scans for pads already there, and the joystick
 * callback passes later changes to the window's WindowInput. pads_ and names_ are parallel, so
 * whatever adds to or removes from one must do the same to the other. playing_ holds a jid, not an
 * index, so it stays right when another pad is erased.
 */
#include "app/GamepadDevices.h"

#include "app/WindowInput.h"
#include "core/Log.h"
#include "core/PrintableText.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

// GLFW's joystick callback has no user pointer: the game's one window, current on the main
// thread where the callback runs, leads to its input.
void joystickCallback(int jid, int event)
{
    GLFWwindow* window = glfwGetCurrentContext();
    // The cast relies on the window's user pointer being a WindowInput; with no current context or
    // no pointer set, the event is dropped.
    if (auto* input = window ? static_cast<WindowInput*>(glfwGetWindowUserPointer(window)) : nullptr)
        input->joystickEvent(jid, event);
}

} // namespace

GamepadDevices::GamepadDevices(float deadZone) : deadZone_(deadZone)
{
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid)
        if (glfwJoystickPresent(jid))
            connected(jid);
}

void GamepadDevices::connected(int jid)
{
    if (!glfwJoystickIsGamepad(jid)) {
        // A device GLFW has no mapping for: its GUID is what a line of gamecontrollerdb.txt needs.
        const char* name = glfwGetJoystickName(jid);
        const char* guid = glfwGetJoystickGUID(jid);
        core::printLine("Joystick without a gamepad mapping: " + core::printableText(name ? name : "")
                        + " (GUID " + core::printableText(guid ? guid : "") + ")");
        // Not listed, so its later removal finds no entry and prints nothing.
        return;
    }
    const char* name = glfwGetGamepadName(jid);
    pads_.push_back({jid, PadState{}});
    // The name is kept because GLFW can no longer give it once the pad has gone.
    names_.push_back(core::printableText(name ? name : "unnamed"));
    core::printLine("Gamepad connected: " + names_.back());
}

bool GamepadDevices::joystickEvent(int jid, int event)
{
    if (event == GLFW_CONNECTED) {
        connected(jid);
        return false;
    }
    const auto pad = std::find_if(pads_.begin(), pads_.end(), [jid](const PadReadingOf& p) { return p.jid == jid; });
    if (event != GLFW_DISCONNECTED || pad == pads_.end())
        return false;
    // Taken before the erase, which invalidates the iterator; names_ still needs the position.
    const auto index = pad - pads_.begin();
    core::printLine("Gamepad removed: " + names_[static_cast<std::size_t>(index)]);
    pads_.erase(pad);
    names_.erase(names_.begin() + index);
    if (jid != playing_)
        return false;
    // GLFW can give a freed jid to the next device, which would otherwise count as the playing pad
    // at once.
    playing_ = -1;
    return true;
}

std::optional<PadState> GamepadDevices::read()
{
    if (pads_.empty())
        return std::nullopt;
    GLFWgamepadstate state;
    // All readings are refreshed before playingPad compares them. A failed read becomes a default
    // state, so a button held in the last good reading does not stay held.
    for (PadReadingOf& pad : pads_)
        pad.reading = glfwGetGamepadState(pad.jid, &state) ? padStateOf(state) : PadState{};
    playing_ = playingPad(playing_, pads_, deadZone_);
    for (const PadReadingOf& pad : pads_)
        if (pad.jid == playing_)
            return pad.reading;
    // Pads are plugged in but none has been handled yet: a default reading, not the nullopt that
    // stands for no pad.
    return PadState{};
}

void listenForGamepads() { glfwSetJoystickCallback(joystickCallback); }
