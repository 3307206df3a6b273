/*
 * Lays one settings file over a Settings that already holds usable values. The text is read,
 * screened and parsed; each key then takes the file's value or keeps what was there, and a value
 * out of range is put back with a line saying so. Running it on the shipped file and then on the
 * player's gives the layers, since each run starts from the result of the one before. The word
 * tables serve both directions, from text to value and back, and the far plane rule at the end is
 * also used in the checks.
 */
#include "app/Settings.h"

#include "app/Bindings.h"
#include "app/SettingsText.h"
#include "core/CheckedFile.h"
#include "core/Log.h"
#include "core/PrintableText.h"

#include <INIReader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Read both ways: a word from the file becomes a value, and the current value becomes the word
// used when the key is absent. A value left out of the table would be named "auto", so an absent
// key would then change it to Auto.
constexpr std::pair<const char*, BloomSetting> BloomSettingNames[] = {
    {"auto", BloomSetting::Auto}, {"full", BloomSetting::Full}, {"half", BloomSetting::Half}, {"chain", BloomSetting::Chain}};
// Under the same rule as the table above: each value needs its entry to survive a file that does
// not mention it.
constexpr std::pair<const char*, DynamicResolution> DynamicResolutionNames[] = {
    {"auto", DynamicResolution::Auto}, {"on", DynamicResolution::On}, {"off", DynamicResolution::Off}};

// The array is taken by reference so that its length N is deduced. The match is exact, including
// upper and lower case: "Full" finds nothing where "full" does.
template <typename Value, std::size_t N>
std::optional<Value> namedValue(const std::pair<const char*, Value> (&names)[N], const std::string& text)
{
    for (const auto& [name, value] : names)
        if (text == name)
            return value;
    return std::nullopt;
}

// A value the game cannot use is named once, with what it gets instead, so a typo in the file
// never leaves the player with a window or camera that silently makes no sense.
template <typename T>
void fallBackUnless(bool valid, T& value, T fallback, const INIReader& reader, const char* section, const char* key)
{
    // The caller stores the value first and tests it in the argument, so by now the bad value is
    // already in place and is overwritten below.
    if (valid)
        return;
    std::ostringstream line;
    // Quotes the text as the file has it, not the converted number, so the player can find it
    // again.
    line << "Ignoring settings value " << key << " = " << core::printableText(reader.Get(section, key, "")) << "; using "
         << fallback;
    core::printLine(line.str());
    value = fallback;
}

// Takes long so that a number can be tested before it is narrowed to int.
bool inRange(long value, long low, long high) { return value >= low && value <= high; }

// A settings file is a few lines; anything near this size is not one.
constexpr std::uint64_t MaxSettingsBytes = 1u << 20;

// How far the far plane may lie beyond the near one: beyond this the depth buffer and the
// culling frustum's far plane, both single precision, can no longer tell the two apart.
constexpr float MaxDepthRatio = 1e5f;

const char* hrtfName(audio::Hrtf hrtf)
{
    return hrtf == audio::Hrtf::On ? "on" : hrtf == audio::Hrtf::Off ? "off" : "auto";
}

// The two audio keys with words for values: a word it does not know is named, and the layer
// below's value kept.
void loadAudioChoices(Settings& settings, const Settings& defaults, const INIReader& reader)
{
    // The current value's own word is the default, so an absent key yields a known word and gives
    // no message.
    const std::string hrtf = reader.Get("audio", "hrtf", hrtfName(defaults.hrtf));
    if (hrtf == "auto" || hrtf == "on" || hrtf == "off") {
        settings.hrtf = hrtf == "on" ? audio::Hrtf::On : hrtf == "off" ? audio::Hrtf::Off : audio::Hrtf::Auto;
    } else {
        core::printLine("Ignoring settings value hrtf = " + core::printableText(hrtf) + "; using "
                        + hrtfName(defaults.hrtf));
        settings.hrtf = defaults.hrtf;
    }
    settings.captions = reader.GetBoolean("audio", "captions", defaults.captions);
    // GetBoolean returns its default for a word it does not know, so it is asked twice with
    // opposite defaults. "yes" gives true both times and is accepted. With a default of false,
    // "maybe" gives false and then true; the difference shows that the word was not understood.
    if (!reader.HasValue("audio", "captions")
        || settings.captions == reader.GetBoolean("audio", "captions", !defaults.captions))
        return; // unset, or a word inih reads as true or false
    const std::string captions = reader.Get("audio", "captions", "");
    core::printLine("Ignoring settings value captions = " + core::printableText(captions) + "; using "
                    + (defaults.captions ? "true" : "false"));
    settings.captions = defaults.captions;
}

} // namespace

void loadSettings(Settings& settings, const std::string& path, MissingSettings missing)
{
    // This overload of exists reports trouble through ec instead of throwing. A missing file ends
    // the call here only when the caller asked for silence; otherwise it goes on to the error line
    // below.
    std::error_code ec;
    if (missing == MissingSettings::Silent && !std::filesystem::exists(path, ec))
        return;
    // Read by us, not by inih: a folder or a FIFO in its place must fail at once like a missing file.
    const core::FileRead file = core::readRegularFile(path, MaxSettingsBytes);
    const ScreenedSettings screened = screenSettingsText(file.bytes, path);
    const INIReader reader(screened.text.data(), screened.text.size());
    // inih gives the line number of its first error, 0 for none and a negative number for other
    // failures; only a line number is kept.
    int firstUnreadable = reader.ParseError() > 0 ? reader.ParseError() : 0;
    // 0 means "no such line" on both sides, so a plain minimum would hide a real one: 0 and 7 must
    // give 7, while 12 and 7 also give 7.
    if (screened.firstUnreadableLine > 0)
        firstUnreadable = firstUnreadable > 0 ? std::min(firstUnreadable, screened.firstUnreadableLine)
                                              : screened.firstUnreadableLine;
    // A file that could not be read is reported but does not end the call. Unreadable lines are
    // mentioned only if the file itself was read.
    if (!file.ok())
        core::printLine("ERROR: Failed to load '" + core::printableText(path) + "'. Using default values instead: "
                        + file.error);
    else if (firstUnreadable > 0)
        core::printLine("Ignoring unreadable lines in '" + core::printableText(path) + "' (the first is line "
                        + std::to_string(firstUnreadable) + ")");
    for (const std::string& issue : screened.issues)
        core::printLine(issue);

    // Each key falls back to what it was before this file: the built-in default for the shipped
    // file, the shipped value for the player's.
    const Settings defaults = settings;
    // Kept as long until the range checks below. Where long has 64 bits, 4294967297 would
    // typically become 1 as an int and look like a valid width; the long is still out of range and
    // is refused.
    const long width = reader.GetInteger("window", "width", defaults.width);
    const long height = reader.GetInteger("window", "height", defaults.height);
    const long refreshRate = reader.GetInteger("window", "refresh_rate", defaults.refreshRate);
    const long antialiasing = reader.GetInteger("window", "antialiasing", defaults.antialiasing);
    settings.width = static_cast<int>(width);
    settings.height = static_cast<int>(height);
    settings.refreshRate = static_cast<int>(refreshRate);
    settings.title = reader.Get("window", "title", defaults.title);
    settings.fullscreen = reader.GetBoolean("window", "fullscreen", defaults.fullscreen);
    settings.fov = static_cast<float>(reader.GetReal("camera", "fov", defaults.fov));
    settings.near = static_cast<float>(reader.GetReal("camera", "near", defaults.near));
    settings.far = static_cast<float>(reader.GetReal("camera", "far", defaults.far));
    settings.antialiasing = static_cast<int>(antialiasing);
    settings.brightness = static_cast<float>(reader.GetReal("window", "brightness", defaults.brightness));
    settings.freeCamera = reader.GetBoolean("window", "freeCamera", defaults.freeCamera);
    settings.renderScale = static_cast<float>(reader.GetReal("window", "render_scale", defaults.renderScale));
    // Read as a word first and turned into a value further down, with the present setting's word
    // standing in for an absent key.
    const std::string bloomQuality = reader.Get("window", "bloom_quality", bloomSettingName(defaults.bloomQuality));
    const std::string dynamicResolution =
        reader.Get("window", "dynamic_resolution", dynamicResolutionName(defaults.dynamicResolution));
    settings.frameTimeTargetMs =
        static_cast<float>(reader.GetReal("window", "frame_time_target_ms", defaults.frameTimeTargetMs));

    // The rule: sizes and counts within what GL and GLFW accept; angles and planes finite, the
    // near plane short enough to sit in front of the game-mode far plane, far beyond near.
    fallBackUnless(inRange(width, 1, 16384), settings.width, defaults.width, reader, "window", "width");
    fallBackUnless(inRange(height, 1, 16384), settings.height, defaults.height, reader, "window", "height");
    fallBackUnless(inRange(refreshRate, 1, 1000), settings.refreshRate, defaults.refreshRate, reader, "window",
                   "refresh_rate");
    fallBackUnless(inRange(antialiasing, 0, 16), settings.antialiasing, defaults.antialiasing, reader, "window",
                   "antialiasing");
    fallBackUnless(std::isfinite(settings.renderScale) && settings.renderScale >= 0.25f && settings.renderScale <= 1.0f,
                   settings.renderScale, defaults.renderScale, reader, "window", "render_scale");
    // The earlier value goes in first and is replaced only by a word the table knows, so an
    // unknown one needs no repair, just the message.
    settings.bloomQuality = defaults.bloomQuality;
    if (const auto named = namedValue(BloomSettingNames, bloomQuality))
        settings.bloomQuality = *named;
    else
        core::printLine("Ignoring settings value bloom_quality = " + core::printableText(bloomQuality) + "; using "
                        + bloomSettingName(defaults.bloomQuality));
    settings.dynamicResolution = defaults.dynamicResolution;
    if (const auto named = namedValue(DynamicResolutionNames, dynamicResolution))
        settings.dynamicResolution = *named;
    else
        core::printLine("Ignoring settings value dynamic_resolution = " + core::printableText(dynamicResolution)
                        + "; using " + dynamicResolutionName(defaults.dynamicResolution));
    fallBackUnless(std::isfinite(settings.frameTimeTargetMs) && settings.frameTimeTargetMs >= 5.0f
                       && settings.frameTimeTargetMs <= 1000.0f,
                   settings.frameTimeTargetMs, defaults.frameTimeTargetMs, reader, "window", "frame_time_target_ms");
    // There is no upper limit here, so isfinite is what stops "inf", which would pass the
    // comparison.
    fallBackUnless(std::isfinite(settings.brightness) && settings.brightness >= 0.0f, settings.brightness,
                   defaults.brightness, reader, "window", "brightness");
    fallBackUnless(std::isfinite(settings.fov) && settings.fov > 0.0f && settings.fov < 180.0f, settings.fov,
                   defaults.fov, reader, "camera", "fov");
    // Has to come before the far plane's check, which compares against settings.near and needs it
    // already put right.
    fallBackUnless(std::isfinite(settings.near) && settings.near > 0.0f && settings.near <= MaxNearPlane,
                   settings.near, defaults.near, reader, "camera", "near");
    fallBackUnless(std::isfinite(settings.far) && settings.far > settings.near, settings.far, defaults.far, reader,
                   "camera", "far");
    // Planes the depth buffer cannot resolve: the near plane takes the blame first, as the far
    // one only counts in free-camera mode.
    const auto resolvable = [&] { return farPlaneFor(settings) / settings.near <= MaxDepthRatio; };
    // In game mode the far plane is 45, so a near plane of 0.0001 gives a ratio of 450000, above
    // the limit of 100000, and is put back; 0.001 gives 45000 and stays. When near already has its
    // earlier value, putting it back would change nothing, so the blame passes to the far plane on
    // the next line.
    fallBackUnless(resolvable() || settings.near == defaults.near, settings.near, defaults.near, reader, "camera",
                   "near");
    // resolvable() is worked out afresh, with the near plane as it stands now. The order of the
    // planes is tested again because a far plane accepted against a tiny near one may lie in front
    // of the near plane just restored.
    fallBackUnless(resolvable() && settings.far > settings.near, settings.far, defaults.far, reader, "camera", "far");

    settings.sensitivity = static_cast<float>(reader.GetReal("input", "sensitivity", defaults.sensitivity));
    // Zero is refused for the sensitivity, although both volumes below accept it.
    fallBackUnless(std::isfinite(settings.sensitivity) && settings.sensitivity > 0.0f && settings.sensitivity <= 100.0f,
                   settings.sensitivity, defaults.sensitivity, reader, "input", "sensitivity");
    settings.musicVolume = static_cast<float>(reader.GetReal("audio", "music_volume", defaults.musicVolume));
    fallBackUnless(std::isfinite(settings.musicVolume) && settings.musicVolume >= 0.0f && settings.musicVolume <= 1.0f,
                   settings.musicVolume, defaults.musicVolume, reader, "audio", "music_volume");
    settings.effectsVolume = static_cast<float>(reader.GetReal("audio", "effects_volume", defaults.effectsVolume));
    fallBackUnless(std::isfinite(settings.effectsVolume) && settings.effectsVolume >= 0.0f
                       && settings.effectsVolume <= 1.0f,
                   settings.effectsVolume, defaults.effectsVolume, reader, "audio", "effects_volume");
    // These switches use inih's reading alone: a word it knows as neither true nor false gives the
    // earlier value without a message.
    settings.vsync = reader.GetBoolean("window", "vsync", defaults.vsync);
    settings.mute = reader.GetBoolean("audio", "mute", defaults.mute);
    loadAudioChoices(settings, defaults, reader);
    settings.invertY = reader.GetBoolean("input", "invert_y", defaults.invertY);
    settings.rawMouse = reader.GetBoolean("input", "raw_mouse", defaults.rawMouse);
    std::vector<BindingLine> bindings;
    // The index is cast to Action, so ActionKeys has to list its keys in the order of that
    // enumeration.
    for (std::size_t action = 0; action < ActionCount; ++action) {
        std::string name = reader.Get("input", ActionKeys[action], "");
        // A key that is absent or left blank adds no line, so nothing is asked of its present
        // binding.
        if (name.empty())
            continue;
        // Finds the line the key stood on; 0 goes along when the screening recorded none.
        const auto line = screened.keyLines.find({"input", ActionKeys[action]});
        bindings.push_back({static_cast<Action>(action), std::move(name),
                            line == screened.keyLines.end() ? 0 : line->second});
    }
    // All the lines are handed over in one call, which works on settings.keys directly and returns
    // the messages to print. The list is moved and must not be used afterwards.
    for (const std::string& refused : applyBindings(settings.keys, std::move(bindings)))
        core::printLine(refused);
    readGamepadSettings(settings.gamepad, reader);

    // The message leaves out the refused title, as it may hold characters that cannot be printed
    // or be very long.
    if (!isUsableTitle(settings.title)) {
        core::printLine("Ignoring settings value title: not printable text of at most "
                        + std::to_string(MaxTitleCharacters) + " characters; using " + defaults.title);
        settings.title = defaults.title;
    }
}

// The returned pointer is to a string literal, so it stays valid for the whole run and must not be
// freed. A value without a table entry is called "auto".
const char* bloomSettingName(BloomSetting bloom)
{
    for (const auto& [name, value] : BloomSettingNames)
        if (value == bloom)
            return name;
    return "auto";
}

// Works like bloomSettingName, with the same fallback and the same lifetime of the result.
const char* dynamicResolutionName(DynamicResolution mode)
{
    for (const auto& [name, value] : DynamicResolutionNames)
        if (value == mode)
            return name;
    return "auto";
}

// Outside free-camera mode the far setting has no effect on this result. With the fixed 45 and the
// depth ratio limit of 100000, the near plane cannot go below about 0.00045 in that mode.
float farPlaneFor(const Settings& settings) { return settings.freeCamera ? settings.far : 45.0f; }
