/*
 * Writes settings back into the player's INI file without disturbing what already stands there.
 * One table, keyTexts, gives each key its section, comment and value text, and both writers draw
 * on it. writeSettingsFile appends the keys the file does not set yet; writeChangedSettings
 * replaces the values of given keys in place and inserts those that are absent. Both hand an edit
 * function to rewritePlayerFile, which reads the current bytes, calls the function once and
 * replaces the file with its result.
 */
#include "app/UserSettings.h"

#include "app/Bindings.h"
#include "app/KeyNames.h"
#include "app/PlayerFolders.h"
#include "app/SettingsText.h"
#include "core/FileReplacement.h"

#include <INIReader.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The player's file rewritten in one writer's turn, its folder made first: edit gets the bytes
// it holds now and gives the new ones, or none to leave it as it is. Read and replaced in one
// turn, so a writer beside us never reads it half-written, nor replaces it with what it read
// before our keys went in. The reason it failed, or "".
std::string rewritePlayerFile(const std::string& path,
                              const std::function<std::optional<std::string>(const std::string&)>& edit)
{
    // A bare file name has an empty parent path, for which there is no folder to make.
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return "cannot make folder '" + folder.string() + "': " + ec.message();
    }
    // The replacement object is made before the read and lives until the return, so reading,
    // editing and replacing all happen under the same one. Moving the read above it would let
    // another writer's change slip in between and be lost.
    core::FileReplacement file(path);
    if (!file.error().empty())
        return file.error();
    const core::FileRead current = file.current(1u << 20);
    if (!current.ok())
        return current.error;
    const std::optional<std::string> bytes = edit(current.bytes);
    // No bytes from edit is a success, not an error: nothing is replaced and the reason is "".
    return bytes ? file.replace(*bytes) : "";
}

// Declared ahead because writeChangedSettings calls it before its definition, which stands in the
// second unnamed namespace below; both blocks are the same namespace.
std::string withChangedKeys(const std::string& existing, const Settings& settings, const std::vector<SettingsKey>& keys);

// One row of the table. The pointers are not owned, so the text behind them must live as long as
// the table, which is static: literals and ActionKeys do.
struct KeyText {
    const char* section;
    const char* key;
    const char* comment;
    std::function<std::string(const Settings&)> value;
};

// A stream prints a float with six significant digits by default, so 0.1f becomes "0.1" and not
// its longer exact value. Digits past the sixth are lost in the file.
template <typename T>
std::string text(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string flag(bool value) { return value ? "true" : "false"; }

// One line on each bound action, in Action order.
constexpr std::array<const char*, ActionCount> ActionComments = {
    "Key that walks forward (a GLFW key name: W, UP, SPACE, LEFT_SHIFT, F5, ...).",
    "Key that walks backward.",
    "Key that steps left.",
    "Key that steps right.",
    "Key that jumps.",
    "Key held to sprint.",
    "Key that crouches, and stands up again.",
    "Key that takes the free camera back to the origin.",
    "Key that pauses the game, and goes on with it again."};

// Every key the game reads, in the order the shipped file lists them.
const std::vector<KeyText>& keyTexts()
{
    // Rows of one section must stay together: writeSettingsFile starts a new header whenever the
    // section changes from one row to the next. That is also why the action keys, added below
    // under "input", follow directly on the last "input" row here.
    static const std::vector<KeyText> keys = {
        {"window", "width", "Window width in pixels (1..16384).", [](const Settings& s) { return text(s.width); }},
        {"window", "height", "Window height in pixels (1..16384).", [](const Settings& s) { return text(s.height); }},
        {"window", "refresh_rate", "Refresh rate hint in Hz, used in fullscreen (1..1000).",
         [](const Settings& s) { return text(s.refreshRate); }},
        {"window", "title", "Window title; the frame rate is appended to it while the game runs.",
         [](const Settings& s) { return s.title; }},
        {"window", "fullscreen", "true opens fullscreen on the primary monitor, false opens a window.",
         [](const Settings& s) { return flag(s.fullscreen); }},
        {"window", "antialiasing", "Samples of the scene's framebuffer, resolved before bloom (0 = off, 2..16).",
         [](const Settings& s) { return text(s.antialiasing); }},
        {"window", "render_scale", "Scene and bloom drawn at this fraction of the window (0.25..1) while dynamic resolution is off.",
         [](const Settings& s) { return text(s.renderScale); }},
        {"window", "dynamic_resolution",
         "on adjusts the scene's scale (0.25..1) to hold frame_time_target_ms, off keeps render_scale; auto: on with software GL.",
         [](const Settings& s) { return std::string(dynamicResolutionName(s.dynamicResolution)); }},
        {"window", "frame_time_target_ms", "The frame time dynamic resolution holds, in milliseconds (5..1000).",
         [](const Settings& s) { return text(s.frameTimeTargetMs); }},
        {"window", "bloom_quality",
         "full blurs the glow at the scene's size, half at half of it, chain through smaller and smaller copies (cheapest); auto: chain with software GL, else full.",
         [](const Settings& s) { return std::string(bloomSettingName(s.bloomQuality)); }},
        {"window", "brightness", "Brightness: a factor on the picture's exposure (0 or more; 1.0 as designed).",
         [](const Settings& s) { return text(s.brightness); }},
        {"window", "vsync", "true waits for the display's refresh before showing each frame.",
         [](const Settings& s) { return flag(s.vsync); }},
        {"window", "freeCamera", "true flies a free camera through the level instead of playing.",
         [](const Settings& s) { return flag(s.freeCamera); }},
        {"camera", "fov", "Vertical field of view in degrees (above 0, below 180).",
         [](const Settings& s) { return text(s.fov); }},
        {"camera", "near", "Near clipping plane distance (above 0, at most 10).",
         [](const Settings& s) { return text(s.near); }},
        {"camera", "far", "Far clipping plane distance (free camera only; the game itself uses 45).",
         [](const Settings& s) { return text(s.far); }},
        {"audio", "music_volume", "Music loudness, 0 (silent) to 1 (full).",
         [](const Settings& s) { return text(s.musicVolume); }},
        {"audio", "effects_volume", "Loudness of every other sound, 0 (silent) to 1 (full).",
         [](const Settings& s) { return text(s.effectsVolume); }},
        {"audio", "mute", "true silences music and effects alike.", [](const Settings& s) { return flag(s.mute); }},
        {"audio", "hrtf", "Headphone mixing (HRTF): auto leaves it to OpenAL Soft, on asks for it, off never.",
         [](const Settings& s) {
             return std::string(s.hrtf == audio::Hrtf::On ? "on" : s.hrtf == audio::Hrtf::Off ? "off" : "auto");
         }},
        {"audio", "captions", "true shows short lines on the HUD for the ghosts' sounds (one rising, one close by).",
         [](const Settings& s) { return flag(s.captions); }},
        {"input", "sensitivity", "Mouse look in degrees per pixel of motion (above 0, at most 100).",
         [](const Settings& s) { return text(s.sensitivity); }},
        {"input", "invert_y", "true: moving the mouse forward looks down.",
         [](const Settings& s) { return flag(s.invertY); }},
        {"input", "raw_mouse", "true reads the mouse without the desktop's acceleration, where it can.",
         [](const Settings& s) { return flag(s.rawMouse); }},
    };
    // Built once, on the first call, and not changed afterwards, so pointers into it such as
    // keyTextOf returns stay valid.
    static const std::vector<KeyText> all = [] {
        std::vector<KeyText> list = keys;
        // The index is captured by value, since each stored function runs long after the loop has
        // ended. ActionKeys, ActionComments and Settings::keys share the order of Action, so one
        // index serves all three.
        for (std::size_t action = 0; action < ActionCount; ++action)
            list.push_back({"input", ActionKeys[action], ActionComments[action],
                            [action](const Settings& s) {
                                // A key code without a name is written as UnboundKeyName, so the
                                // line does not end up with an empty value.
                                const std::string name = keyName(s.keys[action]);
                                return name.empty() ? std::string(UnboundKeyName) : name;
                            }});
        // These rows keep a pointer and a reference into what gamepadKeyTexts() returns, so its
        // elements must outlive the table and must not move.
        for (const GamepadKeyText& key : gamepadKeyTexts())
            list.push_back({"gamepad", key.key.c_str(), key.comment,
                            [&key](const Settings& s) { return key.value(s.gamepad); }});
        return list;
    }();
    return all;
}

// The keys a settings file already sets, read with the same screening as when the game loads it.
std::function<bool(const char*, const char*)> keysSetIn(const std::string& bytes, const std::string& path)
{
    // A key on a line the screening blanks, such as one before any section, counts as not set
    // here, just as it does for the game. The issues found are not reported from here.
    const ScreenedSettings screened = screenSettingsText(bytes, path);
    // The returned function shares ownership of the reader, which keeps the parsed file alive
    // after this function returns and spares a copy whenever the function itself is copied.
    auto reader = std::make_shared<INIReader>(screened.text.data(), screened.text.size());
    return [reader](const char* section, const char* key) { return reader->HasValue(section, key); };
}

std::string keyCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string withoutBlanks(const std::string& text)
{
    // The '\r' is in the set because lines are split at '\n' only, so a Windows line still carries
    // it. For " key \r" the first hit is 1 and the last 3, which gives "key".
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The section a "[name]" line opens, lower case as inih compares it; nullopt for any other line.
std::optional<std::string> sectionOf(const std::string& line)
{
    // "[Window] ; note" gives "window": what follows the bracket is ignored. A '[' without its ']'
    // opens no section.
    const std::string text = withoutBlanks(line);
    if (text.size() < 2 || text.front() != '[')
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return keyCase(withoutBlanks(text.substr(1, close - 1)));
}

// The line with its value replaced: what stands before the value and an inline comment after
// it (";" after a blank, as inih reads them) are kept, and so is a Windows line end.
std::string withValue(const std::string& line, std::size_t equals, const std::string& value)
{
    // For "width = 1280  ; px" and the value 1920, equals is 6 and start is 8; the ';' at 14 moves
    // comment back over two blanks to 12. The result is "width = " + "1920" + "  ; px", so the
    // spacing on both sides survives.
    std::size_t start = equals + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    std::size_t end = line.size();
    // With end before the '\r', a line without a comment leaves comment there too, and the last
    // substr puts the '\r' back after the new value.
    if (end > start && line[end - 1] == '\r')
        --end;
    std::size_t comment = end;
    for (std::size_t i = start; i < end; ++i)
        if (line[i] == ';' && i > 0 && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
            comment = i;
            while (comment > start && (line[comment - 1] == ' ' || line[comment - 1] == '\t'))
                --comment;
            break;
        }
    std::string out = line.substr(0, equals + 1);
    // "width=1280" has no blank to keep, so one is added: "width= 1920".
    if (start == equals + 1)
        out += ' ';
    else
        out += line.substr(equals + 1, start - equals - 1);
    return out + value + line.substr(comment);
}

// Section and key must match the table's spelling exactly, letter case included, as settingsKeys()
// gives them; otherwise the result is null.
const KeyText* keyTextOf(const SettingsKey& key)
{
    for (const KeyText& text : keyTexts())
        if (key.section == text.section && key.key == text.key)
            return &text;
    return nullptr;
}

} // namespace

std::vector<SettingsKey> settingsKeys()
{
    std::vector<SettingsKey> keys;
    for (const KeyText& key : keyTexts())
        keys.push_back({key.section, key.key});
    return keys;
}

std::string settingsValueText(const Settings& settings, const SettingsKey& key)
{
    const KeyText* text = keyTextOf(key);
    // An unknown key gives "", which cannot be told from a setting whose text is empty, such as an
    // empty title.
    return text ? text->value(settings) : "";
}

std::string writeChangedSettings(const Settings& settings, const std::string& path,
                                 const std::vector<SettingsKey>& keys)
{
    // The edit always returns bytes, so the file is replaced even when every value was already the
    // same.
    return rewritePlayerFile(path, [&](const std::string& existing) -> std::optional<std::string> {
        return withChangedKeys(existing, settings, keys);
    });
}

namespace {

// Works on text alone, in two passes. The first walks the lines, swaps the values of the wanted
// keys and notes where each section ends. The second places the keys that were not found: inside
// their section if the file has it, else in a new section at the end. Lines that set none of the
// wanted keys are copied as they are.
std::string withChangedKeys(const std::string& existing, const Settings& settings, const std::vector<SettingsKey>& keys)
{
    std::vector<std::string> lines;
    // A final '\n' does not produce an extra empty line: "a\n" gives one line, as does "a". Which
    // of the two it was is looked up in existing when the text is joined again.
    for (std::size_t from = 0; from < existing.size();) {
        const auto end = existing.find('\n', from);
        lines.push_back(existing.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? existing.size() : end + 1;
    }
    std::vector<bool> found(keys.size(), false);
    // Where each section's last line that is not blank stands, for keys it does not set yet.
    std::vector<std::pair<std::string, std::size_t>> sectionEnds;
    std::string section;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        std::string& line = lines[at];
        if (const auto opened = sectionOf(line)) {
            section = *opened;
            // The header itself is the first end, so a section with nothing below it gets new keys
            // right after its header.
            sectionEnds.push_back({section, at});
            continue;
        }
        const std::string text = withoutBlanks(line);
        if (text.empty())
            continue;
        // This comes before the comment test on purpose: a comment closing a section moves the end
        // too, and new keys go below it rather than between it and the lines it belongs to.
        if (!sectionEnds.empty())
            sectionEnds.back().second = at;
        if (text[0] == ';' || text[0] == '#')
            continue;
        const auto equals = line.find_first_of("=:");
        if (equals == std::string::npos)
            continue;
        const std::string name = keyCase(withoutBlanks(line.substr(0, equals)));
        // There is no break and no check of found, so a key set on several lines gets the new
        // value on each of them, whichever one the reader then uses.
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (section == keyCase(keys[k].section) && name == keyCase(keys[k].key)) {
                line = withValue(line, equals, settingsValueText(settings, keys[k]));
                found[k] = true;
            }
    }
    // Keys the file does not set yet, each with its comment, after the last line of its section.
    std::vector<std::string> newSections;
    std::vector<std::pair<std::size_t, std::string>> insertions; // after line, text
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const KeyText* text = keyTextOf(keys[k]);
        if (found[k] || !text)
            continue;
        // Comment and key go in as one element holding an inner line break, so the two cannot be
        // separated by a later insertion.
        const std::string added = std::string("; ") + text->comment + "\n" + text->key + " = " + text->value(settings);
        // Searched from the back: if the file opens the same section twice, the key goes into the
        // later block.
        const auto last = std::find_if(sectionEnds.rbegin(), sectionEnds.rend(),
                                       [&](const auto& end) { return end.first == keyCase(keys[k].section); });
        if (last != sectionEnds.rend())
            insertions.push_back({last->second, added});
        else
            newSections.push_back("[" + keys[k].section + "]\n" + added);
    }
    // Inserted from the bottom up; keys bound for one place go in the order they were given.
    std::reverse(insertions.begin(), insertions.end());
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [after, text] : insertions)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), text);
    std::string out;
    // The last line gets a line end just when the file had one there.
    for (std::size_t at = 0; at < lines.size(); ++at)
        out += lines[at] + (at + 1 < lines.size() || existing.empty() || existing.back() == '\n' ? "\n" : "");
    if (lines.empty())
        out = "; Murkhollow settings of this player, read on top of the game's own. Delete a key to\n"
              "; get the game's value back.\n";
    // The first part ends a last line that has no line end; without it the header would be glued
    // to that line. The second leaves a blank line before the header.
    for (const std::string& added : newSections)
        out += std::string(out.empty() || out.back() == '\n' ? "" : "\n") + "\n" + added + "\n";
    return out;
}

} // namespace

// Both runCommandLine and loadPlayerSettings test this for "" before they use it as a path.
std::string userSettingsPath() { return playerConfigFile("settings.ini"); }

// The old text stays whole at the front and the missing keys follow it, under fresh headers even
// for sections the file already has. A file that sets only width thus gets a second [window] with
// height and the rest, which reads as the same section.
std::string writeSettingsFile(const Settings& settings, const std::string& path)
{
    return rewritePlayerFile(path, [&](const std::string& existing) -> std::optional<std::string> {
        const auto alreadySet = keysSetIn(existing, path);

        std::string added;
        const char* section = nullptr;
        for (const KeyText& key : keyTexts()) {
            if (alreadySet(key.section, key.key))
                continue;
            // Compared as text, not as pointers: "input" comes from two places in the table, and
            // equal literals need not share an address. The null start makes the first missing key
            // open its section.
            if (!section || std::string(section) != key.section) {
                section = key.section;
                added += std::string(added.empty() ? "" : "\n") + "[" + section + "]\n";
            }
            added += std::string("; ") + key.comment + "\n" + key.key + " = " + key.value(settings) + "\n";
        }
        // With nothing missing the file is left alone, so it does not gain the "Added by" line
        // with no keys under it.
        if (added.empty())
            return std::nullopt;
        std::string out = existing;
        if (out.empty())
            out = "; Murkhollow settings of this player, read on top of the game's own. Delete a key to\n"
                  "; get the game's value back.\n\n";
        else
            out += std::string(out.back() == '\n' ? "" : "\n") + "\n; Added by murkhollow --write-settings\n";
        out += added;
        return out;
    });
}
