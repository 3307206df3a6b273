/*
 * Turns a pad's raw reading into movement, look rates and held actions, and decides which of
 * several pads is the one in use. Both jobs go through stickPastDeadZone, so with the same dead
 * zone a drift too small to move the player cannot make a pad take over either. Nothing is stored
 * here: the caller keeps the playing jid and passes it back in.
 */
#include "app/GamepadMapping.h"

#include <algorithm>
#include <cmath>

// Scales the stick as a whole, not axis by axis, so its direction is kept and the result grows
// from zero at the zone's edge. With deadZone 0.2 and curve 2, a stick at (0.6, 0) is 0.4 / 0.8 =
// 0.5 past the zone and gives (0.25, 0).
vec2 stickPastDeadZone(vec2 stick, float deadZone, float curve)
{
    const float tilt = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // The negated comparison also catches NaN, and leaving here at zero tilt avoids dividing by it
    // below.
    if (!(tilt > deadZone) || !std::isfinite(tilt))
        return vec2(0.0f);
    // A corner such as (1, 1) has a tilt of about 1.41 and counts as 1, so diagonals are no
    // faster. deadZone must be below 1, or the divisor reaches zero.
    const float past = (std::min(tilt, 1.0f) - deadZone) / (1.0f - deadZone);
    return stick / tilt * std::pow(past, curve);
}

PadPlay padPlayOf(const PadState& pad, const GamepadSettings& settings)
{
    const auto axis = [&pad](int a) { return pad.axes[static_cast<std::size_t>(a)]; };
    const auto held = [&](PadAction action) { return anyHeld(pad, settings.buttons[action]); };
    PadPlay play;
    // GLFW's sticks read down as positive; forward is up. The walk is linear in the tilt, so
    // half a tilt past the zone walks at half speed.
    const vec2 move = stickPastDeadZone({axis(GLFW_GAMEPAD_AXIS_LEFT_X), axis(GLFW_GAMEPAD_AXIS_LEFT_Y)},
                                        settings.deadZone, 1.0f);
    play.move = {move.x, -move.y};
    const vec2 look = stickPastDeadZone({axis(GLFW_GAMEPAD_AXIS_RIGHT_X), axis(GLFW_GAMEPAD_AXIS_RIGHT_Y)},
                                        settings.deadZone, settings.lookCurve);
    const float degrees = PadLookDegreesPerSecond * settings.lookSensitivity;
    // A rate, still to be multiplied by the frame's time. Stick up reads negative, so the plain
    // case negates it to look up and invertY leaves the sign alone.
    play.lookDegreesPerSecond = {look.x * degrees, (settings.invertY ? look.y : -look.y) * degrees};
    play.jump = held(PadJump);
    play.sprint = held(PadSprint);
    play.crouch = held(PadCrouch);
    play.pause = held(PadPause);
    play.resetCamera = held(PadResetCamera);
    return play;
}

int playingPad(int playing, const std::vector<PadReadingOf>& pads, float deadZone)
{
    const auto inUse = [deadZone](const PadReadingOf& pad) { return padInUse(pad.reading, deadZone); };
    const auto current = std::find_if(pads.begin(), pads.end(), [playing](const PadReadingOf& p) { return p.jid == playing; });
    // The playing pad keeps its role while it is in use, even if another is handled too.
    if (current != pads.end() && inUse(*current))
        return playing;
    const auto handled = std::find_if(pads.begin(), pads.end(), inUse);
    // The first handled pad in list order takes over; when all rest, the old value is returned, be
    // it a resting pad or -1.
    return handled != pads.end() ? handled->jid : playing;
}

bool padInUse(const PadState& pad, float deadZone)
{
    // Any button counts, including one bound to no action.
    if (std::any_of(pad.buttons.begin(), pad.buttons.end(), [](bool b) { return b; }))
        return true;
    const auto axis = [&pad](int a) { return pad.axes[static_cast<std::size_t>(a)]; };
    const auto moved = [&](int x, int y) { return stickPastDeadZone({axis(x), axis(y)}, deadZone, 1.0f) != vec2(0.0f); };
    return moved(GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y)
        || moved(GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y) || axis(GLFW_GAMEPAD_AXIS_LEFT_TRIGGER) > 0.0f
        || axis(GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER) > 0.0f;
}
