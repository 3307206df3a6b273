/*
 * Builds the options screen's rows as data. A builder takes a label, a settings key and a way to
 * reach one setting, and returns an OptionItem with two functions: one gives the value as text,
 * the other moves it a step. Both work on the Settings handed to them, so the rows hold no values
 * themselves, and nothing here applies or saves a change. The tables are made at the first call
 * and the same ones are handed out from then on.
 */
#include "app/MenuItems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

std::string fixed(float value, int decimals)
{
    // Longer text is cut to the 31 characters that fit beside the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// Where an item's value lives in the settings: a member, or one of a member's.
using FloatField = std::function<float&(Settings&)>;
using BoolField = std::function<bool&(Settings&)>;

// A value from low to high in steps; a step from a value between two lands on the nearer.
OptionItem slider(const char* label, SettingsKey key, FloatField field, float low, float high, float step,
                  int decimals, bool nextStart = false)
{
    // The accessor takes a changeable Settings so that one function serves both show and step; the
    // cast holds only as long as an accessor does nothing but return its reference.
    return {label, std::move(key),
            [field, decimals](const Settings& s) { return fixed(field(const_cast<Settings&>(s)), decimals); },
            [=](Settings& s, int direction) {
                // The grid counts from zero, not from low, so low and high should be multiples of
                // step. With a step of 0.05, 0.12 goes up to 0.15 (0.17 / 0.05 = 3.4, rounded to
                // 3) and down to 0.05 (0.07 / 0.05 = 1.4, rounded to 1).
                const float next = std::round((field(s) + float(direction) * step) / step) * step;
                field(s) = std::clamp(next, low, high);
            },
            false, nextStart};
}

OptionItem slider(const char* label, SettingsKey key, float Settings::*member, float low, float high, float step,
                  int decimals, bool nextStart = false)
{
    // The spelled-out float& matters: a deduced return type would be a plain float, a copy that
    // step could not write through.
    return slider(label, std::move(key), [member](Settings& s) -> float& { return s.*member; }, low, high, step,
                  decimals, nextStart);
}

// 0..1 shown as a percentage.
OptionItem volume(const char* label, SettingsKey key, float Settings::*field)
{
    // Only the step function of this slider is kept, since show is replaced below. A volume of
    // 0.32 reads 32%, and one step up takes it to 0.4.
    OptionItem item = slider(label, std::move(key), field, 0.0f, 1.0f, 0.1f, 1);
    item.show = [field](const Settings& s) { return std::to_string(int(std::lround(s.*field * 100.0f))) + "%"; };
    return item;
}

OptionItem toggle(const char* label, SettingsKey key, bool Settings::*field, const char* off = "off",
                  const char* on = "on", bool nextStart = false)
{
    // With two values both directions lead to the other one, so the direction is ignored.
    return {label, std::move(key), [=](const Settings& s) { return std::string(s.*field ? on : off); },
            [field](Settings& s, int) { s.*field = !(s.*field); }, true, nextStart};
}

// For settings inside a member, such as those of the pad, which a pointer to a member of Settings
// cannot name. The lambdas copy the accessor, so the temporary it is passed as may end with the
// call.
OptionItem toggle(const char* label, SettingsKey key, const BoolField& field)
{
    return {label, std::move(key), [field](const Settings& s) { return std::string(field(const_cast<Settings&>(s)) ? "on" : "off"); },
            [field](Settings& s, int) { field(s) = !field(s); }, true, false};
}

// The list must not be empty, since step divides by its size. Zero reads "off" and other values
// get an "x", as in "4x".
OptionItem choice(const char* label, SettingsKey key, int Settings::*field, std::vector<int> values,
                  bool nextStart = false)
{
    return {label, std::move(key), [field](const Settings& s) { return s.*field == 0 ? std::string("off") : std::to_string(s.*field) + "x"; },
            [field, values](Settings& s, int direction) {
                auto at = std::find(values.begin(), values.end(), s.*field);
                const int n = int(values.size());
                // A value missing from the list counts as the first: with 0, 2, 4, 8, a setting of
                // 3 goes up to 2 and down to 8.
                const int i = at == values.end() ? 0 : int(at - values.begin());
                // Adding n keeps the sum from going negative, where % would give a negative index:
                // from the first of four, down is (0 - 1 + 4) % 4 = 3, the last.
                s.*field = values[std::size_t((i + direction + n) % n)];
            },
            true, nextStart};
}

// One of a few named values, in the order the list gives; Enter and Right go to the next.
template <typename E, std::size_t N>
OptionItem named(const char* label, SettingsKey key, E Settings::*field,
                 const std::array<std::pair<E, const char*>, N>& values, bool nextStart)
{
    return {label, std::move(key),
            [field, values](const Settings& s) {
                for (const auto& [value, name] : values)
                    if (s.*field == value)
                        return std::string(name);
                // A value without a name shows as an empty text; the next step brings it back into
                // the list.
                return std::string();
            },
            [field, values](Settings& s, int direction) {
                std::size_t i = 0;
                while (i < N && values[i].first != s.*field)
                    ++i;
                // A direction of -1 becomes the largest size_t, and the added N makes the sum wrap
                // round to the right index: for three values, 0 + 3 - 1 = 2. Without it the index
                // would stay 0, as that largest number divides by three. The inner i % N turns
                // "not found" into the first entry.
                s.*field = values[(i % N + N + std::size_t(direction)) % N].first;
            },
            true, nextStart};
}

} // namespace

// The key and the field of an entry are given separately and nothing here compares them, so a new
// entry must name the same setting in both. The nextStart flag only marks the entry: step still
// changes the setting straight away.
const std::vector<OptionItem>& optionItems()
{
    // Render scale, bloom, dynamic resolution and antialiasing shape the frame's targets and the
    // renderer, made at start-up; headphone mixing is the sound device's, opened with the game.
    static const std::vector<OptionItem> items = {
        slider("Mouse sensitivity", {"input", "sensitivity"}, &Settings::sensitivity, 0.05f, 1.0f, 0.05f, 2),
        toggle("Invert mouse Y", {"input", "invert_y"}, &Settings::invertY),
        toggle("Raw mouse", {"input", "raw_mouse"}, &Settings::rawMouse),
        slider("Field of view", {"camera", "fov"}, &Settings::fov, 40.0f, 110.0f, 5.0f, 0),
        slider("Brightness", {"window", "brightness"}, &Settings::brightness, 0.2f, 3.0f, 0.1f, 1),
        volume("Music volume", {"audio", "music_volume"}, &Settings::musicVolume),
        volume("Effects volume", {"audio", "effects_volume"}, &Settings::effectsVolume),
        toggle("Mute", {"audio", "mute"}, &Settings::mute),
        toggle("Vsync", {"window", "vsync"}, &Settings::vsync),
        toggle("Full screen", {"window", "fullscreen"}, &Settings::fullscreen),
        slider("Render scale", {"window", "render_scale"}, &Settings::renderScale, 0.25f, 1.0f, 0.25f, 2, true),
        named("Bloom quality", {"window", "bloom_quality"}, &Settings::bloomQuality,
              std::array<std::pair<BloomSetting, const char*>, 4>{{{BloomSetting::Auto, "auto"},
                                                                  {BloomSetting::Full, "full"},
                                                                  {BloomSetting::Half, "half"},
                                                                  {BloomSetting::Chain, "chain"}}},
              true),
        named("Dynamic scale", {"window", "dynamic_resolution"}, &Settings::dynamicResolution,
              std::array<std::pair<DynamicResolution, const char*>, 3>{{{DynamicResolution::Auto, "auto"},
                                                                       {DynamicResolution::On, "on"},
                                                                       {DynamicResolution::Off, "off"}}},
              true),
        slider("Frame target ms", {"window", "frame_time_target_ms"}, &Settings::frameTimeTargetMs, 10.0f, 100.0f,
               5.0f, 0, true),
        choice("Antialiasing", {"window", "antialiasing"}, &Settings::antialiasing, {0, 2, 4, 8}, true),
        toggle("Captions", {"audio", "captions"}, &Settings::captions),
        named("Headphone 3D", {"audio", "hrtf"}, &Settings::hrtf,
              std::array<std::pair<audio::Hrtf, const char*>, 3>{{{audio::Hrtf::Auto, "auto"},
                                                                 {audio::Hrtf::On, "on"},
                                                                 {audio::Hrtf::Off, "off"}}},
              true),
        toggle("Gamepad", {"gamepad", "enabled"}, [](Settings& s) -> bool& { return s.gamepad.enabled; }),
        slider("Pad dead zone", {"gamepad", "deadzone"}, [](Settings& s) -> float& { return s.gamepad.deadZone; },
               0.0f, 0.9f, 0.05f, 2),
        slider("Pad look speed", {"gamepad", "look_sensitivity"},
               [](Settings& s) -> float& { return s.gamepad.lookSensitivity; }, 0.1f, 10.0f, 0.1f, 1),
        slider("Pad look curve", {"gamepad", "look_curve"}, [](Settings& s) -> float& { return s.gamepad.lookCurve; },
               1.0f, 5.0f, 0.5f, 1),
        toggle("Pad invert Y", {"gamepad", "invert_y"}, [](Settings& s) -> bool& { return s.gamepad.invertY; }),
    };
    return items;
}

const std::vector<SettingsKey>& keysNotInMenu()
{
    // Kept by hand beside optionItems(): a key that gains an entry there has to leave this list.
    static const std::vector<SettingsKey> keys = {
        {"window", "width"},     {"window", "height"}, {"window", "refresh_rate"}, {"window", "title"},
        {"window", "freeCamera"}, {"camera", "near"},  {"camera", "far"},
        // The pad's buttons are named in the file (GLFW's names; several to one action).
        {"gamepad", "jump"}, {"gamepad", "crouch"}, {"gamepad", "sprint"}, {"gamepad", "pause"},
        {"gamepad", "reset_camera"}, {"gamepad", "menu_choose"}, {"gamepad", "menu_back"},
    };
    return keys;
}

const char* actionLabel(Action action)
{
    // Indexed by the action itself, so the order must follow Action and the argument must be below
    // ActionCount. Too many labels fail to compile, but too few leave null pointers at the end.
    static constexpr std::array<const char*, ActionCount> labels = {
        "Walk forward", "Walk backward", "Step left", "Step right", "Jump",
        "Sprint",       "Crouch",        "Camera home", "Pause and menu"};
    return labels[action];
}
