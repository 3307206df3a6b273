/*
 * Turns the text of the [gamepad] section into a GamepadSettings and back into text. One table,
 * built on first use, holds the keys, their comments and a way to print each value; the section's
 * reader walks that table, so a key absent from it is not looked up. Each value found goes through
 * a parser chosen by key, which either stores it and returns an empty string or returns a phrase
 * saying what the key takes. A refused value costs one printed line and leaves the settings as
 * they were.
 */
#include "app/GamepadSettings.h"

#include "core/Log.h"
#include "core/PrintableText.h"

#include <INIReader.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// std::to_chars without a precision writes the shortest text that reads back as the same float,
// whatever the locale: 0.15f becomes 0.15, not 0.150000006.
std::string padNumberText(float value)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "nan";
}

// Writes out only on success, so a refused value leaves the setting alone. lowOpen shuts out the
// low bound itself, which is why a look sensitivity of 0 is refused while a dead zone of 0 passes.
bool readPadNumber(const std::string& text, float low, float high, bool lowOpen, float& out)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::string word = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word: 0.2x stops the parse at x and is refused. from_chars
    // accepts nan and inf, and nan would slip past both range comparisons, so finiteness is tested
    // apart.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value) || value > high
        || value < low || (lowOpen && value == low))
        return false;
    out = value;
    return true;
}

bool readPadFlag(const std::string& text, bool& out)
{
    std::string word;
    // Blanks are dropped wherever they stand and case is folded; the unsigned char step is needed
    // because std::tolower is undefined for most negative values.
    for (char c : text)
        if (c != ' ' && c != '\t')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "true" || word == "yes" || word == "on" || word == "1")
        out = true;
    else if (word == "false" || word == "no" || word == "off" || word == "0")
        out = false;
    else
        return false;
    return true;
}

std::string padFlagText(bool value) { return value ? "true" : "false"; }

} // namespace

const std::vector<GamepadKeyText>& gamepadKeyTexts()
{
    static const std::vector<GamepadKeyText> keys = [] {
        std::vector<GamepadKeyText> list = {
            {"enabled", "true lets a gamepad play (left stick moves, right stick looks).",
             [](const GamepadSettings& s) { return padFlagText(s.enabled); }},
            {"deadzone", "Tilt of a stick that counts as rest, measured round the centre (0..0.9).",
             [](const GamepadSettings& s) { return padNumberText(s.deadZone); }},
            {"look_sensitivity", "A factor on the look's 120 degrees a second at full tilt (above 0, at most 10).",
             [](const GamepadSettings& s) { return padNumberText(s.lookSensitivity); }},
            {"look_curve", "Exponent of the look's response to tilt (1 linear, 2 finer aim near the centre; 1..5).",
             [](const GamepadSettings& s) { return padNumberText(s.lookCurve); }},
            {"invert_y", "true: pushing the right stick forward looks down.",
             [](const GamepadSettings& s) { return padFlagText(s.invertY); }},
        };
        constexpr std::array<const char*, PadActionCount> comments = {
            "Button that jumps (GLFW gamepad names: a, b, x, y, left_bumper, right_bumper, back, start, guide, "
            "left_thumb, right_thumb, dpad_up, dpad_right, dpad_down, dpad_left; several joined by commas).",
            "Button held to crouch.",
            "Button held to sprint.",
            "Button that pauses the game, and goes on with it again.",
            "Button that takes the free camera back to the origin.",
            "Button that chooses in a menu.",
            "Button that goes back in a menu."};
        // The lambda captures action by value, since it outlives the loop. The index pairs key,
        // comment and button set, so all three must keep PadAction's order.
        for (std::size_t action = 0; action < PadActionCount; ++action)
            list.push_back({PadActionKeys[action], comments[action],
                            [action](const GamepadSettings& s) { return padButtonsText(s.buttons[action]); }});
        return list;
    }();
    return keys;
}

std::string readGamepadValue(const std::string& key, const std::string& text, GamepadSettings& settings)
{
    if (key == "enabled" || key == "invert_y")
        return readPadFlag(text, key == "enabled" ? settings.enabled : settings.invertY) ? "" : "true or false";
    if (key == "deadzone")
        return readPadNumber(text, 0.0f, MaxPadDeadZone, false, settings.deadZone) ? "" : "a tilt from 0 to 0.9";
    if (key == "look_sensitivity")
        return readPadNumber(text, 0.0f, 10.0f, true, settings.lookSensitivity) ? ""
                                                                                 : "a factor above 0 and at most 10";
    if (key == "look_curve")
        return readPadNumber(text, 1.0f, 5.0f, false, settings.lookCurve) ? "" : "an exponent from 1 to 5";
    // The place in PadActionKeys is the PadAction index: sprint is found at 2 and so sets
    // settings.buttons[2].
    const auto action = std::find_if(PadActionKeys.begin(), PadActionKeys.end(),
                                     [&](const char* k) { return key == k; });
    if (action == PadActionKeys.end())
        return "a gamepad setting";
    PadButtons& buttons = settings.buttons[static_cast<std::size_t>(action - PadActionKeys.begin())];
    return readPadButtons(text, buttons) ? "" : "GLFW gamepad button names joined by commas, or none";
}

void readGamepadSettings(GamepadSettings& settings, const INIReader& reader)
{
    for (const GamepadKeyText& key : gamepadKeyTexts()) {
        if (!reader.HasValue("gamepad", key.key))
            continue;
        const std::string text = reader.Get("gamepad", key.key, "");
        // Parsed into a copy, so settings still holds the old value for the message to print.
        GamepadSettings read = settings;
        if (const std::string why = readGamepadValue(key.key, text, read); !why.empty())
            core::printLine("Ignoring settings value " + key.key + " = " + core::printableText(text) + " in [gamepad] ("
                            + why + "); using " + key.value(settings));
        else
            settings = read;
    }
}
