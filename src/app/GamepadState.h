// One pad's reading in one frame, as GLFW's gamepad API gives it (GLFWgamepadstate): the
// fifteen buttons and six axes of an Xbox-like layout, whatever the device. Scripts and
// recordings carry it too, so everything the pad does is a function of these values.
#pragma once

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

inline constexpr int PadButtonCount = GLFW_GAMEPAD_BUTTON_LAST + 1;
inline constexpr int PadAxisCount = GLFW_GAMEPAD_AXIS_LAST + 1;

struct PadState {
    std::array<bool, PadButtonCount> buttons{};
    std::array<float, PadAxisCount> axes{}; // sticks -1..1 (down and right positive), triggers -1..1
    bool operator==(const PadState&) const = default;
};

inline PadState padStateOf(const GLFWgamepadstate& state)
{
    PadState pad;
    for (int b = 0; b < PadButtonCount; ++b)
        pad.buttons[static_cast<std::size_t>(b)] = state.buttons[b] == GLFW_PRESS;
    // Kept to what a script or a recording can say, so a replay reads the same values.
    for (int a = 0; a < PadAxisCount; ++a)
        pad.axes[static_cast<std::size_t>(a)] = std::isfinite(state.axes[a]) ? std::clamp(state.axes[a], -1.0f, 1.0f) : 0.0f;
    return pad;
}

// A set of buttons, one bit per GLFW gamepad button.
using PadButtons = std::uint16_t;

inline bool anyHeld(const PadState& pad, PadButtons buttons)
{
    for (int b = 0; b < PadButtonCount; ++b)
        if ((buttons >> b & 1u) && pad.buttons[static_cast<std::size_t>(b)])
            return true;
    return false;
}

// GLFW's names for the buttons and axes, lower case without the prefix: a, b, x, y,
// left_bumper, ..., dpad_left; left_x, left_y, right_x, right_y, left_trigger, right_trigger.
// -1 for a name that is none of them.
int padButtonFromName(const std::string& name);
int padAxisFromName(const std::string& name);
std::string padButtonName(int button);
std::string padAxisName(int axis);

// "a" or "left_thumb,left_bumper" (the order of GLFW's buttons); "none" for no button.
std::string padButtonsText(PadButtons buttons);
// Names separated by commas (spaces around them allowed), or "none"; nullopt-like false when a
// name is unknown or the list is empty.
bool readPadButtons(const std::string& text, PadButtons& out);
