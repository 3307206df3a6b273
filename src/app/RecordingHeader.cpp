/*
 * Carries the values a replay must share between a run and the text at the top of a recording. On
 * the way out, recordingHeaderOf gathers them and recordingHeaderLines spells them. On the way in,
 * RecordingHeaderReader takes the version line first and then the values in any order, and missing
 * names what is still lacking. takeRecordedValues then puts the result over the run's own options
 * and settings. Reading and missing both rest on the names from headerNames, so a value written
 * under a name absent there would be refused as unknown.
 */
#include "app/RecordingHeader.h"

#include "app/GamepadSettings.h"
#include "app/KeyNames.h"
#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The shortest text that reads back as the same number.
template <class Number>
std::string headerNumberText(Number value)
{
    // to_chars adds no terminating zero, so the string is built from the range up to end.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "nan";
}

// The whole word must be the number: "1.5x" stops at the x and is refused. from_chars also accepts
// "inf" and "nan", which the last test turns away. out may have changed even when the answer is
// false.
template <class Number>
bool readHeaderNumber(const std::string& word, Number& out)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool readHeaderFlag(const std::string& word, bool& out)
{
    if (word != "true" && word != "false")
        return false;
    out = word == "true";
    return true;
}

std::string headerFlagText(bool value) { return value ? "true" : "false"; }

// "off" stands for no fixed step, and readHeaderValue turns it back into an empty optional.
std::string headerFixedDtText(const std::optional<double>& dt) { return dt ? headerNumberText(*dt) : "off"; }

constexpr const char* GamepadPrefix = "gamepad.";

// Each value's name, in the order a recording writes them; a recording of version 2 lacks the pad's.
std::vector<std::string> headerNames(int version = 3)
{
    // recordingHeaderLines writes in this same order, so keep the two in step when adding a value.
    // A new value also needs its own branch in readHeaderValue, since a name no branch knows is
    // taken for an action there.
    std::vector<std::string> names = {"time-scale", "fixed-dt", "freeCamera", "sensitivity", "invert_y"};
    names.insert(names.end(), ActionKeys.begin(), ActionKeys.end());
    if (version >= 3)
        for (const GamepadKeyText& key : gamepadKeyTexts())
            names.push_back(GamepadPrefix + key.key);
    return names;
}

// Puts value in header as name's; what name takes when value is none of that, else "".
std::string readHeaderValue(const std::string& name, const std::string& value, RecordingHeader& header)
{
    // The number lands in header before its range is checked, so after a refusal the header may
    // hold the bad value and must not be used.
    if (name == "time-scale") {
        // The same bounds as the command line's.
        if (!readHeaderNumber(value, header.timeScale) || header.timeScale <= 0.0 || header.timeScale > 1000.0)
            return "a factor above 0 and at most 1000";
    } else if (name == "fixed-dt") {
        // Read into a local first, so fixedDt changes only once the step is known to be in range.
        double dt = 0.0;
        if (value == "off")
            header.fixedDt.reset();
        else if (readHeaderNumber(value, dt) && dt >= MinFixedDt && dt <= 1.0)
            header.fixedDt = dt;
        else
            return "off, or seconds from 0.0001 to 1";
    } else if (name == "freeCamera" || name == "invert_y") {
        if (!readHeaderFlag(value, name == "freeCamera" ? header.freeCamera : header.invertY))
            return "true or false";
    } else if (name == "sensitivity") {
        if (!readHeaderNumber(value, header.sensitivity) || header.sensitivity <= 0.0f || header.sensitivity > 100.0f)
            return "degrees per pixel above 0 and at most 100";
    } else if (name.starts_with(GamepadPrefix)) {
        // Made only when there is none, so that each pad value adds to those read before it.
        if (!header.gamepad)
            header.gamepad.emplace();
        // 8 is the length of "gamepad."; "gamepad.deadzone" is handed on as "deadzone".
        if (const std::string why = readGamepadValue(name.substr(8), value, *header.gamepad); !why.empty())
            return why;
    } else {
        // Whatever is left must be one of ActionKeys, which read has made sure of by checking the
        // name against headerNames. Its position in that list is its index in keys.
        const auto action = std::find(ActionKeys.begin(), ActionKeys.end(), name) - ActionKeys.begin();
        if ((header.keys[static_cast<std::size_t>(action)] = keyFromName(value)) < 0)
            return "a key name";
    }
    return "";
}

} // namespace

RecordingHeader recordingHeaderOf(const RunOptions& options, const Settings& settings)
{
    // The pad's settings are always filled in here, so a new recording's header never lacks them.
    return {.timeScale = options.timeScale,
            .fixedDt = options.fixedDt,
            .freeCamera = settings.freeCamera,
            .sensitivity = settings.sensitivity,
            .invertY = settings.invertY,
            .keys = settings.keys,
            .gamepad = settings.gamepad};
}

std::string recordingHeaderLines(const RecordingHeader& header)
{
    std::string lines = "recording 3\n";
    lines += "time-scale " + headerNumberText(header.timeScale) + "\n";
    lines += "fixed-dt " + headerFixedDtText(header.fixedDt) + "\n";
    lines += "freeCamera " + headerFlagText(header.freeCamera) + "\n";
    lines += "sensitivity " + headerNumberText(header.sensitivity) + "\n";
    lines += "invert_y " + headerFlagText(header.invertY) + "\n";
    for (std::size_t action = 0; action < ActionCount; ++action)
        lines += std::string(ActionKeys[action]) + " " + keyName(header.keys[action]) + "\n";
    // The first line promises version 3, whose reader demands every pad value, so a header without
    // a pad is written with the default ones.
    const GamepadSettings gamepad = header.gamepad.value_or(GamepadSettings{});
    for (const GamepadKeyText& key : gamepadKeyTexts())
        lines += GamepadPrefix + key.key + " " + key.value(gamepad) + "\n";
    return lines;
}

std::string RecordingHeaderReader::read(const std::vector<std::string>& words)
{
    // Until the version line has been accepted, anything else is answered as a misplaced line, and
    // started_ stays false.
    if (!started_) {
        if (words.size() != 2 || words[0] != "recording")
            return "a line starts with a frame number";
        // Another kind, a later one say, may hold values this game cannot know it must match.
        if (words[1] != "2" && words[1] != "3")
            return "another kind of recording; this game plays 'recording 3' and 'recording 2'";
        // The version decides which names are known from here on: in a version 2 recording a
        // "gamepad." line is an unknown setting, and missing does not ask for one.
        version_ = words[1] == "2" ? 2 : 3;
        if (version_ == 3)
            header_.gamepad.emplace();
        started_ = true;
        return "";
    }
    const std::vector<std::string> names = headerNames(version_);
    if (std::find(names.begin(), names.end(), words[0]) == names.end())
        return "unknown setting";
    if (std::find(seen_.begin(), seen_.end(), words[0]) != seen_.end())
        return "'" + words[0] + "' again";
    if (words.size() != 2)
        return "'" + words[0] + "' takes one value";
    if (const std::string why = readHeaderValue(words[0], words[1], header_); !why.empty())
        return "'" + words[0] + "' takes " + why;
    // Noted only after the value was accepted, so missing goes on naming a value that was refused.
    seen_.push_back(words[0]);
    return "";
}

std::string RecordingHeaderReader::missing() const
{
    // Before the version line version_ is 0, which gives the list without the pad's names, and the
    // answer is "time-scale".
    for (const std::string& name : headerNames(version_))
        if (std::find(seen_.begin(), seen_.end(), name) == seen_.end())
            return name;
    return "";
}

std::string takeRecordedValues(const RecordingHeader& recorded, RunOptions& options, Settings& settings)
{
    std::string differed;
    // Both texts are made before the call, so ownShown still tells the old value although own is
    // overwritten inside. Numbers are compared exactly, which works because headerNumberText
    // writes text that reads back as the same number.
    auto take = [&differed](auto& own, const auto& value, const std::string& name, const std::string& shown,
                            const std::string& ownShown) {
        if (own == value)
            return;
        differed += (differed.empty() ? "" : ", ") + name + " " + shown + " (not " + ownShown + ")";
        own = value;
    };
    take(options.timeScale, recorded.timeScale, "time-scale", headerNumberText(recorded.timeScale),
         headerNumberText(options.timeScale));
    take(options.fixedDt, recorded.fixedDt, "fixed-dt", headerFixedDtText(recorded.fixedDt), headerFixedDtText(options.fixedDt));
    take(settings.freeCamera, recorded.freeCamera, "freeCamera", headerFlagText(recorded.freeCamera),
         headerFlagText(settings.freeCamera));
    take(settings.sensitivity, recorded.sensitivity, "sensitivity", headerNumberText(recorded.sensitivity),
         headerNumberText(settings.sensitivity));
    take(settings.invertY, recorded.invertY, "invert_y", headerFlagText(recorded.invertY), headerFlagText(settings.invertY));
    for (std::size_t action = 0; action < ActionCount; ++action)
        take(settings.keys[action], recorded.keys[action], ActionKeys[action], keyName(recorded.keys[action]),
             keyName(settings.keys[action]));
    // A version 2 recording says nothing about the pad, so this run's own pad settings stay.
    if (!recorded.gamepad)
        return differed;
    // The pad is compared key by key through its text, so the message can name each difference.
    // The settings are replaced in one go after the loop; doing it earlier would make every
    // ownShown equal the recorded text.
    for (const GamepadKeyText& key : gamepadKeyTexts()) {
        const std::string shown = key.value(*recorded.gamepad);
        const std::string ownShown = key.value(settings.gamepad);
        if (shown != ownShown)
            differed += (differed.empty() ? "" : ", ") + (GamepadPrefix + key.key) + " " + shown + " (not " + ownShown + ")";
    }
    settings.gamepad = *recorded.gamepad;
    return differed;
}
