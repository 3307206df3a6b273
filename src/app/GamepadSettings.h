// The [gamepad] settings: whether a pad plays, how its sticks read, and which buttons do what.
// Buttons go by GLFW's gamepad names (GamepadState.h); an action may take several, separated by
// commas, and one button may serve a play action and a menu one.
#pragma once

#include "app/GamepadState.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class INIReader;

enum PadAction { PadJump, PadCrouch, PadSprint, PadPause, PadResetCamera, PadMenuChoose, PadMenuBack, PadActionCount };
// The settings key of each action, in PadAction order.
inline constexpr std::array<const char*, PadActionCount> PadActionKeys = {
    "jump", "crouch", "sprint", "pause", "reset_camera", "menu_choose", "menu_back"};

constexpr PadButtons padButtonBit(int button) { return static_cast<PadButtons>(1u << button); }

using PadBindings = std::array<PadButtons, PadActionCount>;
inline constexpr PadBindings DefaultPadBindings = {
    padButtonBit(GLFW_GAMEPAD_BUTTON_A),
    padButtonBit(GLFW_GAMEPAD_BUTTON_B),
    static_cast<PadButtons>(padButtonBit(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER) | padButtonBit(GLFW_GAMEPAD_BUTTON_LEFT_THUMB)),
    padButtonBit(GLFW_GAMEPAD_BUTTON_START),
    padButtonBit(GLFW_GAMEPAD_BUTTON_Y),
    padButtonBit(GLFW_GAMEPAD_BUTTON_A),
    padButtonBit(GLFW_GAMEPAD_BUTTON_B)};

// The largest dead zone: beyond it a stick has too little travel left to steer with.
inline constexpr float MaxPadDeadZone = 0.9f;

struct GamepadSettings {
    bool enabled = true;
    float deadZone = 0.15f;       // radial, of each stick's tilt, 0..0.9
    float lookSensitivity = 1.0f; // a factor on the look rate at full tilt, above 0, at most 10
    float lookCurve = 2.0f;       // exponent of the look's response, 1..5: 1 is linear
    bool invertY = false;         // pushing the right stick forward looks down
    PadBindings buttons = DefaultPadBindings;
    bool operator==(const GamepadSettings&) const = default;
};

// Reads [gamepad] on top of what settings holds; a value the game cannot use is named in one
// line and keeps the value it had.
void readGamepadSettings(GamepadSettings& settings, const INIReader& reader);

// Each key of [gamepad] with its comment and its value's text, in the order the shipped file
// lists them (for --write-settings and recordings).
struct GamepadKeyText {
    std::string key;
    const char* comment;
    std::function<std::string(const GamepadSettings&)> value;
};
const std::vector<GamepadKeyText>& gamepadKeyTexts();

// Puts text in settings as key's value; what key takes when text is none of that, else "".
std::string readGamepadValue(const std::string& key, const std::string& text, GamepadSettings& settings);
