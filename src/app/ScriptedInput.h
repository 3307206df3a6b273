// Replays key and mouse events from a file at given frame numbers, through the same
// callbacks that real input uses, so a run can be repeated exactly.
//
// One event per line; '#' starts a comment:
//   <frame> down <KEY>       key pressed (held until 'up')
//   <frame> up <KEY>         key released (toggles act here)
//   <frame> mouse <dx> <dy>  cursor moved by dx, dy pixels (at most 100000 either way)
//   <frame> focus in|out     the window got or lost the keyboard focus (losing it pauses)
//   <frame> pad down|up <BUTTON>  a gamepad button pressed or released (GLFW's gamepad names:
//                                 a, b, x, y, left_bumper, start, left_thumb, dpad_up, ...)
//   <frame> pad <AXIS> <value>    a gamepad axis (left_x, left_y, right_x, right_y, left_trigger,
//                                 right_trigger) held at value, -1..1, until changed; sticks
//                                 read down and right as positive, as GLFW's do
// Any other line that is not blank is an error naming its line number.
// KEY is a GLFW key name without the GLFW_KEY_ prefix: W, A, S, D, C, Y, SPACE, LEFT_SHIFT,
// ESCAPE, F1..F12, UP, TAB and the rest (see KeyNames.h).
#pragma once

#include "app/KeyNames.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

struct ScriptedEvent {
    enum class Kind { KeyDown, KeyUp, Mouse, Focus, PadDown, PadUp, PadAxis };
    long frame = 0;
    Kind kind = Kind::KeyDown;
    int key = 0; // or the pad's button or axis
    float padValue = 0.0f;
    double dx = 0.0;
    double dy = 0.0;
    bool focused = false;
};

struct ScriptParseResult {
    std::vector<ScriptedEvent> events; // sorted by frame, file order within a frame
    std::string error;                 // first bad line, if any
};

ScriptParseResult parseInputScript(const std::string& text);

class WindowInput;

class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}
    // Sends every event of this frame to input, as the window's callbacks would.
    void feed(WindowInput& input, GLFWwindow* window, long frame);

private:
    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
};
