#include "app/MenuItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string fixed(float value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// A value from low to high in steps; a step from a value between two lands on the nearer.
OptionItem slider(const char* label, SettingsKey key, float Settings::*field, float low, float high, float step,
                  int decimals, bool nextStart = false)
{
    return {label, std::move(key), [field, decimals](const Settings& s) { return fixed(s.*field, decimals); },
            [=](Settings& s, int direction) {
                const float next = std::round((s.*field + float(direction) * step) / step) * step;
                s.*field = std::clamp(next, low, high);
            },
            false, nextStart};
}

// 0..1 shown as a percentage.
OptionItem volume(const char* label, SettingsKey key, float Settings::*field)
{
    OptionItem item = slider(label, std::move(key), field, 0.0f, 1.0f, 0.1f, 1);
    item.show = [field](const Settings& s) { return std::to_string(int(std::lround(s.*field * 100.0f))) + "%"; };
    return item;
}

OptionItem toggle(const char* label, SettingsKey key, bool Settings::*field, const char* off = "off",
                  const char* on = "on", bool nextStart = false)
{
    return {label, std::move(key), [=](const Settings& s) { return std::string(s.*field ? on : off); },
            [field](Settings& s, int) { s.*field = !(s.*field); }, true, nextStart};
}

OptionItem choice(const char* label, SettingsKey key, int Settings::*field, std::vector<int> values,
                  bool nextStart = false)
{
    return {label, std::move(key), [field](const Settings& s) { return s.*field == 0 ? std::string("off") : std::to_string(s.*field) + "x"; },
            [field, values](Settings& s, int direction) {
                auto at = std::find(values.begin(), values.end(), s.*field);
                const int n = int(values.size());
                const int i = at == values.end() ? 0 : int(at - values.begin());
                s.*field = values[std::size_t((i + direction + n) % n)];
            },
            true, nextStart};
}

} // namespace

const std::vector<OptionItem>& optionItems()
{
    // Render scale, bloom and antialiasing size the frame's targets, made at start-up.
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
        toggle("Bloom quality", {"window", "bloom_quality"}, &Settings::halfBloom, "full", "half", true),
        choice("Antialiasing", {"window", "antialiasing"}, &Settings::antialiasing, {0, 2, 4, 8}, true),
    };
    return items;
}

const std::vector<SettingsKey>& keysNotInMenu()
{
    static const std::vector<SettingsKey> keys = {
        {"window", "width"},     {"window", "height"}, {"window", "refresh_rate"}, {"window", "title"},
        {"window", "freeCamera"}, {"camera", "near"},  {"camera", "far"},
    };
    return keys;
}

const char* actionLabel(Action action)
{
    static constexpr std::array<const char*, ActionCount> labels = {
        "Walk forward", "Walk backward", "Step left", "Step right", "Jump",
        "Sprint",       "Crouch",        "Camera home", "Pause and menu"};
    return labels[action];
}
