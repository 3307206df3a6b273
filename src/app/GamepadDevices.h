// The pads plugged in, as GLFW reports them: a line when one comes or goes, and each frame the
// reading of the pad used last. With none plugged in a frame asks GLFW nothing.
#pragma once

#include "app/GamepadMapping.h"
#include "app/GamepadState.h"

#include <optional>
#include <string>
#include <vector>

class GamepadDevices {
public:
    // Names the pads already plugged in. Needs glfwInit; the mappings loaded first.
    explicit GamepadDevices(float deadZone);

    // GLFW's joystick callback: GLFW_CONNECTED or GLFW_DISCONNECTED. True when the pad that was
    // playing has gone (the game pauses as when it loses the focus).
    bool joystickEvent(int jid, int event);

    // This frame's reading of the pad used last, or none while no pad is plugged in. A pad
    // takes over when it is handled while the playing one rests.
    std::optional<PadState> read();

private:
    void connected(int jid);

    float deadZone_;
    std::vector<PadReadingOf> pads_; // each pad plugged in, with its latest reading
    std::vector<std::string> names_; // theirs, in the same order
    int playing_ = -1; // jid, -1 before any pad was handled
};

// Sets GLFW's joystick callback to reach the WindowInput of the current context's window.
void listenForGamepads();
