#include "app/GamepadDevices.h"

#include "app/GamepadMapping.h"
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
    if (auto* input = window ? static_cast<WindowInput*>(glfwGetWindowUserPointer(window)) : nullptr)
        input->joystickEvent(jid, event);
}

} // namespace

GamepadDevices::GamepadDevices(float deadZone) : deadZone_(deadZone)
{
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid)
        if (glfwJoystickPresent(jid))
            connected(jid, true);
}

void GamepadDevices::connected(int jid, bool announce)
{
    if (!glfwJoystickIsGamepad(jid)) {
        // A device GLFW has no mapping for: its GUID is what a line of gamecontrollerdb.txt needs.
        const char* name = glfwGetJoystickName(jid);
        const char* guid = glfwGetJoystickGUID(jid);
        if (announce)
            core::printLine("Joystick without a gamepad mapping: " + core::printableText(name ? name : "")
                            + " (GUID " + core::printableText(guid ? guid : "") + ")");
        return;
    }
    const char* name = glfwGetGamepadName(jid);
    pads_.push_back({jid, core::printableText(name ? name : "unnamed"), PadState{}});
    core::printLine("Gamepad connected: " + pads_.back().name);
}

bool GamepadDevices::joystickEvent(int jid, int event)
{
    if (event == GLFW_CONNECTED) {
        connected(jid, true);
        return false;
    }
    const auto pad = std::find_if(pads_.begin(), pads_.end(), [jid](const Pad& p) { return p.jid == jid; });
    if (event != GLFW_DISCONNECTED || pad == pads_.end())
        return false;
    core::printLine("Gamepad removed: " + pad->name);
    pads_.erase(pad);
    if (jid != playing_)
        return false;
    playing_ = -1;
    return true;
}

std::optional<PadState> GamepadDevices::read()
{
    if (pads_.empty())
        return std::nullopt;
    GLFWgamepadstate state;
    for (Pad& pad : pads_)
        pad.last = glfwGetGamepadState(pad.jid, &state) ? padStateOf(state) : PadState{};
    const auto inUse = [this](const Pad& pad) { return padInUse(pad.last, deadZone_); };
    const auto playing = std::find_if(pads_.begin(), pads_.end(), [this](const Pad& p) { return p.jid == playing_; });
    if (playing == pads_.end() || !inUse(*playing))
        if (const auto handled = std::find_if(pads_.begin(), pads_.end(), inUse); handled != pads_.end())
            playing_ = handled->jid;
    for (const Pad& pad : pads_)
        if (pad.jid == playing_)
            return pad.last;
    return PadState{};
}

void listenForGamepads() { glfwSetJoystickCallback(joystickCallback); }
