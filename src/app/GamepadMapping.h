// What a pad's reading asks of one frame of play: a pure function of GLFW's gamepad state and
// the [gamepad] settings, so every stick and button rule is tested without a device.
#pragma once

#include "app/GamepadSettings.h"
#include "app/GamepadState.h"
#include "core/Math.h"

#include <vector>

// The look's rate at full tilt of the right stick, before look_sensitivity.
inline constexpr float PadLookDegreesPerSecond = 120.0f;

// A stick's tilt with the radial dead zone taken out: 0 up to the zone's edge, then rising from
// 0 to 1 at full tilt in the stick's own direction, through the response curve (tilt^curve).
// Never longer than 1, so a diagonal is no faster than straight; a gate that reads past 1 in
// its corners counts as full tilt.
vec2 stickPastDeadZone(vec2 stick, float deadZone, float curve);

struct PadPlay {
    vec2 move{0.0f};        // x to the right, y forward; length at most 1 (1 walks as a held key does)
    vec2 lookDegreesPerSecond{0.0f}; // x to the right, y up
    bool jump = false;
    bool sprint = false;
    bool crouch = false; // held
    bool pause = false;  // held
    bool resetCamera = false;
};

PadPlay padPlayOf(const PadState& pad, const GamepadSettings& settings);

// Whether a pad is being handled: a button down or a stick past the dead zone (the triggers
// rest at -1, so they count past the middle). The pad used last is the one that plays.
bool padInUse(const PadState& pad, float deadZone);

// Which of the pads plugged in plays, given this frame's readings (by joystick id): the one
// playing goes on while it is handled; when it rests (or is gone) the first other pad being
// handled takes over; with none handled the one that played last keeps its place (-1: none yet).
struct PadReadingOf {
    int jid;
    PadState reading;
};
int playingPad(int playing, const std::vector<PadReadingOf>& pads, float deadZone);
