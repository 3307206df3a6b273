// The pad's rules as plain functions of GLFW's gamepad state: the dead zone, the curve, the
// walk and the look, the bindings, and the menu's moves.
#include "app/GamepadMapping.h"
#include "app/GamepadMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The axes are GLFW indices, and every axis not named stays at its default. The two may belong to
// different sticks, as one of the cases below uses.
PadState stickState(int xAxis, float x, int yAxis, float y)
{
    PadState pad;
    pad.axes[static_cast<std::size_t>(xAxis)] = x;
    pad.axes[static_cast<std::size_t>(yAxis)] = y;
    return pad;
}

PadState buttonState(std::initializer_list<int> buttons)
{
    PadState pad;
    for (int b : buttons)
        pad.buttons[static_cast<std::size_t>(b)] = true;
    return pad;
}

// Only the length of the result is listed; its direction must be that of the stick and is checked
// in the test.
struct DeadZoneCase {
    const char* name;
    vec2 stick;
    float deadZone;
    float curve;
    float length; // of the result
};

// The zone is round: it is measured on the length of the tilt and not on each axis, so (0.07,
// -0.07), about 0.1 long, is inside. What lies past the edge is stretched to run from 0 to 1 and
// then raised to the curve. Half a tilt gives (0.5 - 0.15) / (1 - 0.15) = 0.41, and with a curve
// of 2 about 0.17. A corner at (1, 1) is 1.41 long and is held to 1. A reading of nan counts as
// rest.
const DeadZoneCase deadZoneCases[] = {
    {"rest", {0.0f, 0.0f}, 0.15f, 1.0f, 0.0f},
    {"a tenth of a tilt is nothing", {0.1f, 0.0f}, 0.15f, 1.0f, 0.0f},
    {"a tenth diagonally is nothing", {0.07f, -0.07f}, 0.15f, 1.0f, 0.0f},
    {"the zone's edge is nothing", {0.0f, 0.15f}, 0.15f, 1.0f, 0.0f},
    {"just past the edge is just above nothing", {0.16f, 0.0f}, 0.15f, 1.0f, 0.01f / 0.85f},
    {"half a tilt, linear", {0.0f, -0.5f}, 0.15f, 1.0f, 0.35f / 0.85f},
    {"half a tilt, squared", {0.5f, 0.0f}, 0.15f, 2.0f, (0.35f / 0.85f) * (0.35f / 0.85f)},
    {"full tilt", {-1.0f, 0.0f}, 0.15f, 2.0f, 1.0f},
    {"a square gate's corner is full tilt, not more", {1.0f, 1.0f}, 0.15f, 1.0f, 1.0f},
    {"no zone is the stick itself", {0.3f, 0.4f}, 0.0f, 1.0f, 0.5f},
    {"the widest zone", {0.95f, 0.0f}, 0.9f, 1.0f, 0.5f},
    {"a reading that is no number", {std::nanf(""), 0.0f}, 0.15f, 1.0f, 0.0f},
};

TEST(GamepadMapping, DeadZoneAndCurve)
{
    for (const DeadZoneCase& c : deadZoneCases) {
        const vec2 out = stickPastDeadZone(c.stick, c.deadZone, c.curve);
        EXPECT_NEAR(glm::length(out), c.length, 1e-5f) << c.name;
        // A result of length zero has no direction, and normalising it would give nan, so those
        // cases stop at the length.
        if (c.length > 0.0f) { // in the stick's own direction
            EXPECT_NEAR(glm::dot(glm::normalize(out), glm::normalize(c.stick)), 1.0f, 1e-5f) << c.name;
        }
    }
}

// The walk rises smoothly from the zone's edge: no jump anywhere, and never faster than straight.
TEST(GamepadMapping, TheWalkRisesWithoutAJumpAndNoDirectionIsFaster)
{
    float last = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float tilt = static_cast<float>(i) / 1000.0f;
        const float length = glm::length(stickPastDeadZone({tilt, 0.0f}, 0.15f, 1.0f));
        // Past the zone the length grows by 0.001 / 0.85, about 0.0012, at each step, just under
        // this limit. A zone that only cut off small tilts would leap from 0 to 0.15 at its edge
        // and fail here.
        EXPECT_LE(length - last, 0.0013f) << "at tilt " << tilt;
        EXPECT_GE(length, last);
        last = length;
    }
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const float a = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
        // Inside the circle, on it, and beyond it, as a stick with a square gate can report in its
        // corners.
        for (float reach : {0.5f, 1.0f, 1.5f}) {
            const PadState pad = stickState(GLFW_GAMEPAD_AXIS_LEFT_X, reach * std::cos(a), GLFW_GAMEPAD_AXIS_LEFT_Y,
                                            reach * std::sin(a));
            // The small margin is for rounding in the sine, cosine and length.
            EXPECT_LE(glm::length(padPlayOf(pad, GamepadSettings{}).move), 1.0f + 1e-6f) << degrees << " degrees";
        }
    }
}

struct PlayCase {
    const char* name;
    PadState pad;
    GamepadSettings settings;
    vec2 move;
    vec2 look; // degrees a second
};

// The arguments stand in the order sensitivity, curve, inverted; the dead zone and buttons keep
// their defaults.
GamepadSettings lookSettings(float sensitivity, float curve, bool invert)
{
    GamepadSettings s;
    s.lookSensitivity = sensitivity;
    s.lookCurve = curve;
    s.invertY = invert;
    return s;
}

TEST(GamepadMapping, SticksWalkAndLook)
{
    using S = GamepadSettings;
    // The full look rate is 120 degrees a second at sensitivity 1, so 2.5 gives 300. A tilt of
    // 0.575 is chosen to land on half after the dead zone: (0.575 - 0.15) / 0.85 = 0.5. With a
    // curve of 2 that is 0.25 * 120 = 30, and with a curve of 1 it is 60. Both sticks report
    // forward as negative, so the walk and the look turn the sign round, and inverting turns the
    // look's back again.
    const PlayCase cases[] = {
        {"left stick pushed forward walks forward", stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0, GLFW_GAMEPAD_AXIS_LEFT_Y, -1), S{}, {0, 1}, {0, 0}},
        {"left stick pulled back walks back", stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0, GLFW_GAMEPAD_AXIS_LEFT_Y, 1), S{}, {0, -1}, {0, 0}},
        {"left stick right steps right", stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 1, GLFW_GAMEPAD_AXIS_LEFT_Y, 0), S{}, {1, 0}, {0, 0}},
        {"right stick right turns right at the full rate", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 1, GLFW_GAMEPAD_AXIS_RIGHT_Y, 0), S{}, {0, 0}, {120, 0}},
        {"right stick forward looks up", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 0, GLFW_GAMEPAD_AXIS_RIGHT_Y, -1), S{}, {0, 0}, {0, 120}},
        {"inverted, forward looks down", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 0, GLFW_GAMEPAD_AXIS_RIGHT_Y, -1), lookSettings(1, 2, true), {0, 0}, {0, -120}},
        {"sensitivity scales the rate", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, -1, GLFW_GAMEPAD_AXIS_RIGHT_Y, 0), lookSettings(2.5f, 2, false), {0, 0}, {-300, 0}},
        {"the curve softens half a tilt", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 0.575f, GLFW_GAMEPAD_AXIS_RIGHT_Y, 0), lookSettings(1, 2, false), {0, 0}, {30, 0}},
        {"a linear curve does not", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 0.575f, GLFW_GAMEPAD_AXIS_RIGHT_Y, 0), lookSettings(1, 1, false), {0, 0}, {60, 0}},
        {"the look walks nowhere, the walk looks nowhere", stickState(GLFW_GAMEPAD_AXIS_RIGHT_X, 0.1f, GLFW_GAMEPAD_AXIS_LEFT_Y, 0.1f), S{}, {0, 0}, {0, 0}},
    };
    for (const PlayCase& c : cases) {
        const PadPlay play = padPlayOf(c.pad, c.settings);
        EXPECT_NEAR(play.move.x, c.move.x, 1e-5f) << c.name;
        EXPECT_NEAR(play.move.y, c.move.y, 1e-5f) << c.name;
        EXPECT_NEAR(play.lookDegreesPerSecond.x, c.look.x, 1e-3f) << c.name;
        EXPECT_NEAR(play.lookDegreesPerSecond.y, c.look.y, 1e-3f) << c.name;
    }
}

TEST(GamepadMapping, ButtonsActAsBound)
{
    struct ButtonCase {
        const char* name;
        PadState pad;
        PadBindings buttons;
        bool jump, sprint, crouch, pause, resetCamera;
    };
    // Assigning a binding replaces all the buttons of that action. With sprint on the right
    // shoulder alone, the left one stops sprinting, which the first rebound case checks along with
    // A.
    PadBindings swapped = DefaultPadBindings;
    swapped[PadJump] = padButtonBit(GLFW_GAMEPAD_BUTTON_X);
    swapped[PadSprint] = padButtonBit(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER);
    // The five flags are jump, sprint, crouch, pause and reset camera. Each case lists all of
    // them, so a button that also sets off another action fails.
    const ButtonCase cases[] = {
        {"nothing held", PadState{}, DefaultPadBindings, false, false, false, false, false},
        {"A jumps", buttonState({GLFW_GAMEPAD_BUTTON_A}), DefaultPadBindings, true, false, false, false, false},
        {"B crouches", buttonState({GLFW_GAMEPAD_BUTTON_B}), DefaultPadBindings, false, false, true, false, false},
        {"the left stick's press sprints", buttonState({GLFW_GAMEPAD_BUTTON_LEFT_THUMB}), DefaultPadBindings, false, true, false, false, false},
        {"so does the left shoulder", buttonState({GLFW_GAMEPAD_BUTTON_LEFT_BUMPER}), DefaultPadBindings, false, true, false, false, false},
        {"Start pauses", buttonState({GLFW_GAMEPAD_BUTTON_START}), DefaultPadBindings, false, false, false, true, false},
        {"Y takes the free camera home", buttonState({GLFW_GAMEPAD_BUTTON_Y}), DefaultPadBindings, false, false, false, false, true},
        {"rebound: A no longer jumps", buttonState({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER}), swapped, false, false, false, false, false},
        {"rebound: X jumps, the right shoulder sprints", buttonState({GLFW_GAMEPAD_BUTTON_X, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER}), swapped, true, true, false, false, false},
    };
    for (const ButtonCase& c : cases) {
        GamepadSettings settings;
        settings.buttons = c.buttons;
        const PadPlay play = padPlayOf(c.pad, settings);
        EXPECT_EQ(play.jump, c.jump) << c.name;
        EXPECT_EQ(play.sprint, c.sprint) << c.name;
        EXPECT_EQ(play.crouch, c.crouch) << c.name;
        EXPECT_EQ(play.pause, c.pause) << c.name;
        EXPECT_EQ(play.resetCamera, c.resetCamera) << c.name;
    }
}

// The pad used last plays: resting triggers (-1) and a stick inside the zone are no use.
TEST(GamepadMapping, APadIsInUseWhenHandled)
{
    // GLFW reports a released trigger as -1 and not 0, so testing the axes for "not zero" would
    // make every untouched pad look busy.
    PadState resting;
    resting.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    resting.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    resting.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.1f;
    EXPECT_FALSE(padInUse(resting, 0.15f));
    PadState trigger = resting;
    trigger.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.5f;
    EXPECT_TRUE(padInUse(trigger, 0.15f));
    EXPECT_TRUE(padInUse(buttonState({GLFW_GAMEPAD_BUTTON_DPAD_LEFT}), 0.15f));
    // A tilt of 0.2 is past the 0.15 zone and counts, while the 0.1 above does not.
    EXPECT_TRUE(padInUse(stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0.2f, GLFW_GAMEPAD_AXIS_LEFT_Y, 0), 0.15f));
}

// The pad used last plays: a second pad takes over only while the playing one rests.
TEST(GamepadMapping, ThePadUsedLastPlays)
{
    const PadState rest;
    const PadState pushed = stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0, GLFW_GAMEPAD_AXIS_LEFT_Y, -1);
    const PadState pressed = buttonState({GLFW_GAMEPAD_BUTTON_A});
    struct Case {
        const char* name;
        int playing;
        std::vector<PadReadingOf> pads;
        int plays;
    };
    // The first number is the pad playing so far and the last the one that should play now, with
    // -1 for none. A resting pad never takes over: with nobody playing, an untouched pad leaves it
    // at -1. The last case comes in as -1 because its pad is gone, and the handled pad 3 takes its
    // place.
    const Case cases[] = {
        {"none plugged in", -1, {}, -1},
        {"one pad, untouched", -1, {{0, rest}}, -1},
        {"one pad, handled", -1, {{0, pushed}}, 0},
        {"the playing pad rests: it stays", 0, {{0, rest}, {1, rest}}, 0},
        {"the other pad is handled while the playing one rests", 0, {{0, rest}, {1, pressed}}, 1},
        {"both handled: the playing one goes on", 1, {{0, pushed}, {1, pressed}}, 1},
        {"the playing pad was pulled out", -1, {{3, pressed}}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playingPad(c.playing, c.pads, 0.15f), c.plays) << c.name;
}

// Frame after frame at 1/60 s: (reading, commands expected from that frame).
TEST(GamepadMenu, EdgesAndAHeldDirectionRepeat)
{
    using M = MenuCommand;
    // The steps run one after another through the same reader, so each starts with whatever the
    // step before was holding.
    struct Step {
        const char* name;
        PadState pad;
        int frames; // the same reading this many frames
        std::vector<M> commands; // all the commands of those frames together
    };
    const PadState down = buttonState({GLFW_GAMEPAD_BUTTON_DPAD_DOWN});
    const PadState stickUp = stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0.3f, GLFW_GAMEPAD_AXIS_LEFT_Y, -0.9f);
    // The push itself gives one Down. The next 22 frames, about 0.37 s, are silent; the 18 after
    // that last 0.3 s and hold three repeats, one every six frames. A and B do not repeat even
    // over 30 frames. A change of direction counts as a new push without a rest between. In the
    // last step B is still held from the step before, so only A is new and Choose comes alone.
    const Step steps[] = {
        {"rest gives nothing", PadState{}, 3, {}},
        {"the D-pad moves once on the push", down, 1, {M::Down}},
        {"then waits before repeating", down, 22, {}},
        {"then repeats ten times a second", down, 18, {M::Down, M::Down, M::Down}},
        {"let go, nothing", PadState{}, 2, {}},
        {"the stick moves by the axis leant on more", stickUp, 1, {M::Up}},
        {"held a little, no repeat yet", stickUp, 5, {}},
        {"a stick barely off centre is no push", stickState(GLFW_GAMEPAD_AXIS_LEFT_X, 0.3f, GLFW_GAMEPAD_AXIS_LEFT_Y, 0), 2, {}},
        {"left on the stick", stickState(GLFW_GAMEPAD_AXIS_LEFT_X, -1, GLFW_GAMEPAD_AXIS_LEFT_Y, 0), 1, {M::Left}},
        {"right on the D-pad", buttonState({GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}), 1, {M::Right}},
        {"A chooses once", buttonState({GLFW_GAMEPAD_BUTTON_A}), 30, {M::Choose}},
        {"B goes back once", buttonState({GLFW_GAMEPAD_BUTTON_B}), 30, {M::Back}},
        {"both at once: choose, then back", buttonState({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_B}), 1, {M::Choose}},
    };
    PadMenuReader reader{GamepadSettings{}};
    for (const Step& s : steps) {
        // Gathers the commands over the whole step, so a step fixes how many come and in what
        // order, but not the exact frame.
        std::vector<M> got;
        for (int f = 0; f < s.frames; ++f)
            for (M m : reader.next(s.pad, 1.0f / 60.0f))
                got.push_back(m);
        EXPECT_EQ(got, s.commands) << s.name;
    }
}

// A menu opened by a held button does not take that button as a press; a stall repeats once.
TEST(GamepadMenu, OpeningAndStalls)
{
    PadMenuReader reader{GamepadSettings{}};
    const PadState choose = buttonState({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_DPAD_UP});
    // Tells the reader what is already held as the menu opens. Without it, the next frame would
    // take A and up for fresh presses.
    reader.reset(choose);
    EXPECT_TRUE(reader.next(choose, 1.0f / 60.0f).empty());
    // The held direction goes on to repeat, though A does not. Two seconds would have room for
    // many repeats at ten a second, but a single call gives only one.
    EXPECT_EQ(reader.next(choose, 2.0f), std::vector<MenuCommand>{MenuCommand::Up});
    // The repeats missed in the stall are dropped and do not come out over the following frames.
    EXPECT_TRUE(reader.next(choose, 1.0f / 60.0f).empty());
}

} // namespace
