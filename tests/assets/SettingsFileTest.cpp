// The shipped settings file: every key the game reads, in its section, at its default, and each
// explained by a comment line of its own.
#include <gtest/gtest.h>

#include <INIReader.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kPath = std::string(MURK_SOURCE_DIR) + "/assets/settings.ini";

struct Key {
    const char* section;
    const char* name;
    const char* value; // as the game reads it: Get for strings, otherwise compared as numbers/bools
};

// Both tests use this table: one checks the values, the other the set of names. A new setting
// therefore needs an entry here as well as a commented line in the settings file. Order does not
// matter.
const Key kKeys[] = {
    {"window", "width", "1280"},     {"window", "height", "768"},      {"window", "refresh_rate", "60"},
    {"window", "title", "Murkhollow"}, {"window", "fullscreen", "false"}, {"window", "antialiasing", "0"},
    {"window", "brightness", "1"},   {"window", "freeCamera", "false"}, {"camera", "fov", "60"},
    {"camera", "near", "0.1"},       {"camera", "far", "100"},
    {"input", "sensitivity", "0.1"}, {"input", "invert_y", "false"}, {"input", "raw_mouse", "true"},
    {"input", "forward", "W"},       {"input", "backward", "S"},       {"input", "left", "A"},
    {"input", "right", "D"},         {"input", "jump", "SPACE"},       {"input", "sprint", "LEFT_SHIFT"},
    {"input", "crouch", "C"},        {"input", "reset_camera", "Y"},   {"input", "pause", "P"},
    {"audio", "music_volume", "1"},
    {"audio", "effects_volume", "1"}, {"audio", "mute", "false"},
    {"audio", "hrtf", "auto"},       {"audio", "captions", "false"},
    {"window", "vsync", "true"},     {"window", "render_scale", "1"},  {"window", "bloom_quality", "auto"},
    {"window", "dynamic_resolution", "auto"}, {"window", "frame_time_target_ms", "30"},
    {"gamepad", "enabled", "true"},  {"gamepad", "deadzone", "0.15"},  {"gamepad", "look_sensitivity", "1"},
    {"gamepad", "look_curve", "2"},  {"gamepad", "invert_y", "false"}, {"gamepad", "jump", "a"},
    {"gamepad", "crouch", "b"},      {"gamepad", "sprint", "left_bumper,left_thumb"},
    {"gamepad", "pause", "start"},   {"gamepad", "reset_camera", "y"}, {"gamepad", "menu_choose", "a"},
    {"gamepad", "menu_back", "b"},
};

TEST(SettingsFile, HoldsEveryKeyAtItsDefault)
{
    const INIReader ini(kPath);
    // inih returns 0 on success, -1 when the file cannot be opened, and otherwise the number of
    // the first bad line.
    ASSERT_EQ(ini.ParseError(), 0);
    for (const Key& k : kKeys) {
        SCOPED_TRACE(std::string(k.section) + "." + k.name);
        ASSERT_TRUE(ini.HasValue(k.section, k.name));
        const std::string expected = k.value;
        if (expected == "true" || expected == "false") {
            // The fallback is the opposite of the expected value, so an entry that does not read
            // as a boolean fails instead of passing by default.
            EXPECT_EQ(ini.GetBoolean(k.section, k.name, expected != "true"), expected == "true");
        } else if (expected == "Murkhollow" || !std::isdigit(static_cast<unsigned char>(expected[0]))) {
            // Text is recognised by a first character that is not a digit, such as "auto" or
            // "left_bumper,left_thumb". A negative number would land here too and be compared as
            // text.
            EXPECT_EQ(ini.Get(k.section, k.name, ""), expected);
        } else {
            // Compared as numbers, so "1" here matches "1.0" in the file. The fallback equals no
            // value in the table, which makes an unreadable number fail.
            EXPECT_DOUBLE_EQ(ini.GetReal(k.section, k.name, -12345.0), std::stod(expected));
        }
    }
    // freeCamera belongs to [window]; under [camera] the game would ignore it.
    EXPECT_FALSE(ini.HasValue("camera", "freeCamera"));
}

// Reads the raw lines, because INIReader drops the comments this test is about.
TEST(SettingsFile, ExplainsEachKeyOnTheLineBeforeIt)
{
    std::ifstream in(kPath);
    ASSERT_TRUE(in);
    std::set<std::string> seen;
    std::string line;
    std::string previous;
    std::string section;
    while (std::getline(in, line)) {
        if (line.empty()) {
            // A blank line replaces the remembered one, so a comment separated from its key by a
            // gap does not count.
            previous = line;
            continue;
        }
        if (line[0] == '[') {
            // For "[window]" the bracket is found at 7, and 6 characters from position 1 give
            // "window".
            section = line.substr(1, line.find(']') - 1);
        } else if (line[0] != ';') {
            // The name ends at the first space, '=' or ':', so "width = 1280" and "width=1280"
            // both give "width".
            const std::string name = line.substr(0, line.find_first_of(" =:"));
            EXPECT_EQ(previous.rfind(';', 0), 0u) << name << " has no comment line above it";
            EXPECT_EQ(line.find(';'), std::string::npos) << "inline comment on " << name;
            seen.insert(section + "." + name);
        }
        // Key lines are remembered too, so two keys cannot share one comment: the second would
        // find the first above it.
        previous = line;
    }
    std::set<std::string> expected;
    for (const Key& k : kKeys) expected.insert(std::string(k.section) + "." + k.name);
    // Equality works in both directions: a table key missing from the file fails, and so does a
    // file key missing from the table.
    EXPECT_EQ(seen, expected);
}

} // namespace
