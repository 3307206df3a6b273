/*
 * Maps button and axis names to GLFW's numbers and back, and sets of buttons to comma-separated
 * text and back. The two name tables serve both directions, so a name's position in them must
 * match its GLFW number. What the set writer produces for the fifteen buttons, none included, the
 * set reader accepts and turns into the same bits.
 */
#include "app/GamepadState.h"

#include <algorithm>
#include <sstream>

namespace {

// In GLFW's order: the index is the button's or axis's number.
constexpr std::array<const char*, PadButtonCount> PadButtonNames = {
    "a",     "b",     "x",          "y",           "left_bumper", "right_bumper", "back",     "start",
    "guide", "left_thumb", "right_thumb", "dpad_up", "dpad_right",  "dpad_down",    "dpad_left"};
constexpr std::array<const char*, PadAxisCount> PadAxisNames = {"left_x",  "left_y",       "right_x",
                                                                "right_y", "left_trigger", "right_trigger"};

template <std::size_t N>
int indexOfName(const std::array<const char*, N>& names, const std::string& name)
{
    const auto at = std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; });
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

std::string trimmedPadName(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

int padButtonFromName(const std::string& name) { return indexOfName(PadButtonNames, name); }
int padAxisFromName(const std::string& name) { return indexOfName(PadAxisNames, name); }

std::string padButtonName(int button)
{
    return button >= 0 && button < PadButtonCount ? PadButtonNames[static_cast<std::size_t>(button)] : "";
}

std::string padAxisName(int axis)
{
    return axis >= 0 && axis < PadAxisCount ? PadAxisNames[static_cast<std::size_t>(axis)] : "";
}

// Goes up the bits, so the order typed is lost: bits 9 and 4 give left_bumper,left_thumb. Bit 15
// has no button and is passed over.
std::string padButtonsText(PadButtons buttons)
{
    std::string text;
    for (int b = 0; b < PadButtonCount; ++b)
        if (buttons >> b & 1u)
            text += (text.empty() ? "" : ",") + padButtonName(b);
    return text.empty() ? "none" : text;
}

bool readPadButtons(const std::string& text, PadButtons& out)
{
    if (trimmedPadName(text) == "none") {
        out = 0;
        return true;
    }
    PadButtons buttons = 0;
    std::istringstream in(text);
    // An empty part, as in a,,b, trims to an empty name and is refused like an unknown one; a
    // repeated name sets the same bit again.
    for (std::string part; std::getline(in, part, ',');) {
        const int button = padButtonFromName(trimmedPadName(part));
        if (button < 0)
            return false;
        buttons = static_cast<PadButtons>(buttons | 1u << button);
    }
    // getline yields no empty last part after a closing comma, so such a list gets through the
    // loop and is caught here.
    if (buttons == 0 || text.empty() || text.back() == ',')
        return false;
    out = buttons;
    return true;
}
