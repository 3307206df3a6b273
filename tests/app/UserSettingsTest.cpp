/*
 * Checks where the settings file is placed, how a full file is written and topped up, and how
 * single changed keys are saved into it. The path test swaps environment variables for the length
 * of a case; the writing tests share a fixture that gives them a folder of their own and removes
 * it afterwards. Results are judged twice over: as raw text, because the player's comments and
 * spacing must survive, and by loading the file back. Both writers return an error text, empty on
 * success.
 */
#include "app/UserSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the caller's comparison is what fails.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets or unsets an environment variable for one test, putting the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied before the change below, because setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // Null unsets the variable, while "" sets it to an empty value; the path test needs both.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserSettings, PathFollowsXdgConfigHomeThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An unset, empty or relative XDG_CONFIG_HOME falls back to HOME with .config added. With
    // neither variable the path is empty.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/murkhollow/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/murkhollow/settings.ini"},
        {"", "/home/p", "/home/p/.config/murkhollow/settings.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/murkhollow/settings.ini"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both overrides end with the loop body, so the next case starts from the real environment
        // again.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(userSettingsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

class WriteSettings : public testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's files.
    // Declared before file, which is built from it.
    fs::path folder = fs::temp_directory_path() / ("murk-user-settings-" + std::to_string(::getpid()));
    fs::path file = folder / "murkhollow" / "settings.ini";
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(WriteSettings, FreshFileHoldsEveryValueCommentedAndReadsBackTheSame)
{
    Settings written;
    written.width = 640;
    written.fov = 72.5f;
    written.title = "Night Walk";
    written.freeCamera = true;
    written.bloomQuality = BloomSetting::Chain;
    written.dynamicResolution = DynamicResolution::Off;
    written.frameTimeTargetMs = 20.0f;
    // Nothing has created the folders yet, so the writer must make them itself.
    ASSERT_EQ(writeSettingsFile(written, file.string()), "");
    const std::string text = slurp(file);
    for (const char* key : {"width", "height", "refresh_rate", "title", "fullscreen", "antialiasing", "brightness",
                            "render_scale", "dynamic_resolution", "frame_time_target_ms", "bloom_quality", "freeCamera", "fov", "near", "far"}) {
        // The leading newline ties the match to the start of a line, so a key named inside a
        // comment does not count.
        const auto at = text.find(std::string("\n") + key + " = ");
        ASSERT_NE(at, std::string::npos) << key << " missing:\n" << text;
        // Here at is the newline ending the line above the key. The right side finds the newline
        // that line starts after, the left the nearest comment start; they agree only if that line
        // is a comment. In "\n; a\nfov = " at is 4 and both give 0; a blank line between would
        // give 0 and 4.
        EXPECT_EQ(text.rfind("\n; ", at), text.rfind('\n', at - 1)) << key << " has no comment line above it";
    }
    // The file just written must also load without a word on stdout.
    testing::internal::CaptureStdout();
    Settings read;
    loadSettings(read, file.string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(read.width, 640);
    EXPECT_FLOAT_EQ(read.fov, 72.5f);
    EXPECT_EQ(read.title, "Night Walk");
    EXPECT_TRUE(read.freeCamera);
    EXPECT_EQ(read.bloomQuality, BloomSetting::Chain);
    EXPECT_EQ(read.dynamicResolution, DynamicResolution::Off);
    EXPECT_FLOAT_EQ(read.frameTimeTargetMs, 20.0f);
    EXPECT_FLOAT_EQ(read.near, 0.1f);
}

TEST_F(WriteSettings, KeysThePlayerSetStayAsWrittenAndOnlyMissingOnesAreAdded)
{
    fs::create_directories(file.parent_path());
    // The width is no number, yet it has to stay as the player typed it.
    const std::string own = "; mine\n[camera]\nfov = 95\n[window]\nwidth = wide"; // no final newline
    std::ofstream(file) << own;
    Settings current; // the game's values, which must not replace the player's
    ASSERT_EQ(writeSettingsFile(current, file.string()), "");
    const std::string text = slurp(file);
    // Searching backwards from position 0 can match only there, so this means "starts with". The
    // added newline shows that the unfinished last line was ended before anything was appended.
    EXPECT_EQ(text.rfind(own + "\n", 0), 0u) << text;
    EXPECT_EQ(text.find("fov = 60"), std::string::npos) << text;
    EXPECT_EQ(text.find("width = 1280"), std::string::npos) << text;
    EXPECT_NE(text.find("height = 768"), std::string::npos) << text;
    EXPECT_NE(text.find("near = 0.1"), std::string::npos) << text;

    // Complete now: a second run leaves it alone.
    ASSERT_EQ(writeSettingsFile(current, file.string()), "");
    EXPECT_EQ(slurp(file), text);
}

TEST_F(WriteSettings, AFileThatCannotBeReadOrWrittenIsRefused)
{
    // A folder in the file's place cannot be opened as a file; below, a plain file stands where a
    // folder is needed.
    fs::create_directories(file);
    EXPECT_NE(writeSettingsFile(Settings{}, file.string()), "");
    std::ofstream(folder / "plain") << "x";
    EXPECT_NE(writeSettingsFile(Settings{}, (folder / "plain" / "settings.ini").string()), "");
}

struct ChangeCase {
    const char* name;
    std::string before;
    std::vector<SettingsKey> keys;
    std::string after;
};

// The menu's saves: the changed keys' values replaced where they stand, every other byte kept.
TEST_F(WriteSettings, ChangedKeysAreReplacedInPlaceAndEverythingElseKept)
{
    // Only the keys a case lists may reach the file: mute is true here, yet the third case keeps
    // "mute = false" because it lists just jump and crouch. An unbound key is written as NONE.
    Settings s;
    s.sensitivity = 0.2f;
    s.keys[ActionJump] = GLFW_KEY_J;
    s.keys[ActionCrouch] = GLFW_KEY_UNKNOWN;
    s.mute = true;
    const ChangeCase cases[] = {
        {"value replaced, comments and spacing kept",
         "; mine\n[input]\n; how fast\nsensitivity=0.1\njump = SPACE\n",
         {{"input", "sensitivity"}},
         "; mine\n[input]\n; how fast\nsensitivity= 0.2\njump = SPACE\n"},
        {"inline comment, Windows line ends, upper-case key",
         "[INPUT]\r\nSensitivity =  3   ; was too slow\r\n",
         {{"input", "sensitivity"}},
         "[INPUT]\r\nSensitivity =  0.2   ; was too slow\r\n"},
        {"a key missing from its section goes to the section's end",
         "[input]\nsensitivity = 0.1\n\n[audio]\nmute = false\n",
         {{"input", "jump"}, {"input", "crouch"}},
         "[input]\nsensitivity = 0.1\n; Key that jumps.\njump = J\n; Key that crouches, and stands up again.\n"
         "crouch = NONE\n\n[audio]\nmute = false\n"},
        {"a missing section is added at the end, a last line without its end kept",
         "; only a comment",
         {{"audio", "mute"}},
         "; only a comment\n\n[audio]\n; true silences music and effects alike.\nmute = true\n"},
        {"the same key in another section is left alone",
         "[audio]\nsensitivity = 9\n[input]\nsensitivity = 0.1\n",
         {{"input", "sensitivity"}},
         "[audio]\nsensitivity = 9\n[input]\nsensitivity = 0.2\n"},
    };
    for (const ChangeCase& c : cases) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the writer reads it. Opening also empties what the previous case left.
        std::ofstream(file, std::ios::binary) << c.before;
        ASSERT_EQ(writeChangedSettings(s, file.string(), c.keys), "") << c.name;
        EXPECT_EQ(slurp(file), c.after) << c.name;
    }
}

TEST_F(WriteSettings, ChangedKeysMakeANewFileThatReadsBack)
{
    Settings s;
    s.sensitivity = 0.35f;
    s.keys[ActionJump] = GLFW_KEY_UNKNOWN;
    ASSERT_EQ(writeChangedSettings(s, file.string(), {{"input", "sensitivity"}, {"input", "jump"}}), "");
    Settings read;
    loadSettings(read, file.string());
    EXPECT_FLOAT_EQ(read.sensitivity, 0.35f);
    EXPECT_EQ(read.keys[ActionJump], GLFW_KEY_UNKNOWN);
    // Crouch was not listed, so loading leaves it at its default.
    EXPECT_EQ(read.keys[ActionCrouch], GLFW_KEY_C);

    // The file must go first, since a folder cannot be created over it.
    fs::remove(file);
    fs::create_directories(file); // a folder where the file should be
    EXPECT_NE(writeChangedSettings(s, file.string(), {{"input", "sensitivity"}}), "");
}

} // namespace
