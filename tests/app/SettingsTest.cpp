/*
 * Loads settings files written on the spot and checks the resulting values and the lines printed
 * about what was ignored. loadSettings changes the Settings it is given, so a key that is absent
 * or refused leaves the value already there; loading a second file into the same object is how one
 * file is laid over another. The table at the top checks values from a fresh object, one small
 * file per case. The tests after it check the messages, the layering, files that cannot be read
 * and key bindings.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// check is a plain function pointer, so the lambdas in the table can capture nothing.
struct SettingsCase {
    const char* name;
    std::string ini;
    void (*check)(const Settings&);
};

// Prints the name alone; GoogleTest would otherwise dump the struct's bytes into its messages.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFile : public testing::TestWithParam<SettingsCase> {
protected:
    // The process number keeps test programs running side by side apart. Within one process the
    // tests follow each other and can reuse the path.
    fs::path path = fs::temp_directory_path() / ("murk-settings-" + std::to_string(::getpid()) + ".ini");
    void TearDown() override { fs::remove(path); }
    Settings load(const std::string& text)
    {
        // The temporary stream closes the file at the end of the statement, before it is loaded.
        std::ofstream(path) << text;
        // A fresh object for each case: what the text does not set must show its default.
        Settings s;
        loadSettings(s, path.string());
        return s;
    }
};

TEST_P(SettingsFile, ReadsAsInihDoes)
{
    GetParam().check(load(GetParam().ini));
}

// The values use limits and defaults that other cases repeat, so changing a default means
// searching the whole table for it.
const SettingsCase Cases[] = {
    {"AllKeys",
     "[window]\nwidth = 800\nheight = 600\nrefresh_rate = 75\ntitle =  Night Walk  \nfullscreen = true\n"
     "antialiasing = 8\nbrightness = 2.5\nfreeCamera = on\n[camera]\nfov = 75\nnear = 0.5\nfar = 300\n",
     [](const Settings& s) {
         EXPECT_EQ(s.width, 800);
         EXPECT_EQ(s.height, 600);
         EXPECT_EQ(s.refreshRate, 75);
         // The spaces around the value go, the one inside it stays.
         EXPECT_EQ(s.title, "Night Walk");
         EXPECT_TRUE(s.fullscreen);
         EXPECT_EQ(s.antialiasing, 8);
         EXPECT_FLOAT_EQ(s.brightness, 2.5f);
         EXPECT_TRUE(s.freeCamera);
         EXPECT_FLOAT_EQ(s.fov, 75.0f);
         EXPECT_FLOAT_EQ(s.near, 0.5f);
         EXPECT_FLOAT_EQ(s.far, 300.0f);
     }},
    {"InputSection",
     "[input]\nsensitivity = 0.25\ninvert_y = yes\nraw_mouse = false\ncrouch = LEFT_CONTROL\nforward = up\n",
     [](const Settings& s) {
         // Booleans take several spellings: yes and false here, on, true and no elsewhere in this
         // file.
         EXPECT_FLOAT_EQ(s.sensitivity, 0.25f);
         EXPECT_TRUE(s.invertY);
         EXPECT_FALSE(s.rawMouse);
         EXPECT_EQ(s.keys[ActionCrouch], GLFW_KEY_LEFT_CONTROL);
         EXPECT_EQ(s.keys[ActionForward], GLFW_KEY_W) << "key names are GLFW's, in capitals";
         EXPECT_EQ(s.keys[ActionJump], GLFW_KEY_SPACE);
     }},
    {"AudioSection", "[audio]\nmusic_volume = 0.25\neffects_volume = 0\nmute = yes\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.musicVolume, 0.25f);
         // Zero is a valid volume and must not be taken for a missing one.
         EXPECT_FLOAT_EQ(s.effectsVolume, 0.0f);
         EXPECT_TRUE(s.mute);
     }},
    {"VolumesOutsideZeroToOneKeepDefaults", "[audio]\nmusic_volume = 1.5\neffects_volume = -0.1\n",
     [](const Settings& s) {
         // Out of range means the default, not the nearest limit: clamping would turn -0.1 into 0,
         // but the effects stay at 1.
         EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
         EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);
     }},
    {"SensitivityOfZeroKeepsDefault", "[input]\nsensitivity = 0\n",
     [](const Settings& s) { EXPECT_FLOAT_EQ(s.sensitivity, 0.1f); }},
    {"YesSelectsFullscreen", "[window]\nfullscreen = YES\n", [](const Settings& s) { EXPECT_TRUE(s.fullscreen); }},
    {"TwoIsNotABoolean", "[window]\nfullscreen = 2\n", [](const Settings& s) { EXPECT_FALSE(s.fullscreen); }},
    {"HexWidth", "[window]\nwidth = 0x400\n", [](const Settings& s) { EXPECT_EQ(s.width, 1024); }},
    {"WordWidthKeepsDefault", "[window]\nwidth = wide\n", [](const Settings& s) { EXPECT_EQ(s.width, 1280); }},
    {"FreeCameraUnderCameraIsIgnored", "[camera]\nfreeCamera = true\n",
     [](const Settings& s) { EXPECT_FALSE(s.freeCamera); }},
    {"SectionAndKeyIgnoreCase", "[WINDOW]\nHEIGHT = 500\n", [](const Settings& s) { EXPECT_EQ(s.height, 500); }},
    {"CommentsAndBadLinesAreSkipped", "; comment\n[window]\nthis line has no separator\nheight = 512 ; inline\n",
     [](const Settings& s) { EXPECT_EQ(s.height, 512); }},
    {"EmptyFileGivesDefaults", "",
     [](const Settings& s) {
         // The built-in defaults, which the fallback cases below expect to see again.
         EXPECT_EQ(s.width, 1280);
         EXPECT_EQ(s.height, 768);
         EXPECT_EQ(s.refreshRate, 60);
         EXPECT_EQ(s.title, "Murkhollow");
         EXPECT_FLOAT_EQ(s.fov, 60.0f);
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
         EXPECT_FALSE(s.freeCamera);
     }},
    {"OutOfRangeSizesFallBack", "[window]\nwidth = 99999999\nheight = -640\nrefresh_rate = 0\nantialiasing = 64\n",
     [](const Settings& s) {
         // Each value falls back by itself and is not clamped: 99999999 gives 1280, not the 16384
         // that is still accepted as a size.
         EXPECT_EQ(s.width, 1280);
         EXPECT_EQ(s.height, 768);
         EXPECT_EQ(s.refreshRate, 60);
         EXPECT_EQ(s.antialiasing, 0);
     }},
    {"RenderQuality", "[window]\nrender_scale = 0.5\nbloom_quality = half\ndynamic_resolution = on\nframe_time_target_ms = 16.5\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.renderScale, 0.5f);
         EXPECT_EQ(s.bloomQuality, BloomSetting::Half);
         EXPECT_EQ(s.dynamicResolution, DynamicResolution::On);
         EXPECT_FLOAT_EQ(s.frameTimeTargetMs, 16.5f);
     }},
    {"RenderQualityDefaultsLeaveItToTheDriver", "",
     [](const Settings& s) {
         // Auto is a value of its own, so code reading the settings can tell "not chosen" from an
         // explicit on or off.
         EXPECT_EQ(s.bloomQuality, BloomSetting::Auto);
         EXPECT_EQ(s.dynamicResolution, DynamicResolution::Auto);
         EXPECT_FLOAT_EQ(s.frameTimeTargetMs, 30.0f);
     }},
    {"RenderQualityOutOfRangeFallsBack",
     "[window]\nrender_scale = 0.2\nbloom_quality = quarter\ndynamic_resolution = yes\nframe_time_target_ms = 2\n",
     [](const Settings& s) {
         // 0.2 goes back to 1 and not up to 0.25. "yes" would do for a boolean, but
         // dynamic_resolution is not one and does not take that word.
         EXPECT_FLOAT_EQ(s.renderScale, 1.0f);
         EXPECT_EQ(s.bloomQuality, BloomSetting::Auto);
         EXPECT_EQ(s.dynamicResolution, DynamicResolution::Auto);
         EXPECT_FLOAT_EQ(s.frameTimeTargetMs, 30.0f);
     }},
    {"RenderQualityAtTheEdgesIsKept",
     "[window]\nrender_scale = 0.25\nbloom_quality = chain\ndynamic_resolution = off\nframe_time_target_ms = 1000\n",
     [](const Settings& s) {
         // 0.25 and 1000 are still accepted, so the comparisons at these limits must include them.
         EXPECT_FLOAT_EQ(s.renderScale, 0.25f);
         EXPECT_EQ(s.bloomQuality, BloomSetting::Chain);
         EXPECT_EQ(s.dynamicResolution, DynamicResolution::Off);
         EXPECT_FLOAT_EQ(s.frameTimeTargetMs, 1000.0f);
     }},
    {"NanFrameTimeTargetFallsBack", "[window]\nframe_time_target_ms = nan\nbloom_quality = full\n",
     [](const Settings& s) {
         // Every ordered comparison with NaN is false, so a check that only asks "too small or too
         // large?" would let it through.
         EXPECT_FLOAT_EQ(s.frameTimeTargetMs, 30.0f);
         EXPECT_EQ(s.bloomQuality, BloomSetting::Full);
     }},
    {"HeadphonesAndCaptions", "[audio]\nhrtf = on\ncaptions = yes\n",
     [](const Settings& s) {
         EXPECT_EQ(s.hrtf, audio::Hrtf::On);
         EXPECT_TRUE(s.captions);
     }},
    {"HeadphonesOff", "[audio]\nhrtf = off\ncaptions = false\n",
     [](const Settings& s) {
         EXPECT_EQ(s.hrtf, audio::Hrtf::Off);
         EXPECT_FALSE(s.captions);
     }},
    {"UnknownHeadphonesAndCaptionsWordsFallBack", "[audio]\nhrtf = loud\ncaptions = sometimes\n",
     [](const Settings& s) {
         // An unknown word gives Auto, not Off, so a misspelling does not count as a choice.
         EXPECT_EQ(s.hrtf, audio::Hrtf::Auto);
         EXPECT_FALSE(s.captions);
     }},
    {"NanRenderScaleFallsBack", "[window]\nrender_scale = nan\n",
     [](const Settings& s) { EXPECT_FLOAT_EQ(s.renderScale, 1.0f); }},
    {"SizesAtTheEdgesAreKept", "[window]\nwidth = 1\nheight = 16384\nantialiasing = 0\n",
     [](const Settings& s) {
         // One pixel and 16384 are accepted sizes, and an antialiasing of 0 is a valid value
         // rather than an error.
         EXPECT_EQ(s.width, 1);
         EXPECT_EQ(s.height, 16384);
         EXPECT_EQ(s.antialiasing, 0);
     }},
    {"UnusableCameraValuesFallBack", "[camera]\nfov = 1e30\nnear = -5\nfar = inf\n",
     [](const Settings& s) {
         // 1e30 and inf both read as numbers, so it takes a range check and not just a parse to
         // refuse them.
         EXPECT_FLOAT_EQ(s.fov, 60.0f);
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
     }},
    {"NanFovAndZeroNearFallBack", "[camera]\nfov = nan\nnear = 0\n",
     [](const Settings& s) {
         // A perspective projection needs a near plane in front of the eye, so 0 is refused along
         // with negative values.
         EXPECT_FLOAT_EQ(s.fov, 60.0f);
         EXPECT_FLOAT_EQ(s.near, 0.1f);
     }},
    {"FarNotBeyondNearFallsBack", "[camera]\nnear = 5\nfar = 2\n",
     [](const Settings& s) {
         // Only the far plane is dropped: 5 is a usable near plane by itself, and the default 100
         // lies beyond it.
         EXPECT_FLOAT_EQ(s.near, 5.0f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
     }},
    {"NearBeyondTheGameFarPlaneFallsBack", "[camera]\nnear = 50\nfov = 179.5\n",
     [](const Settings& s) {
         // 50 is nearer than the default far of 100, but without the free camera the far plane in
         // use is 45 (see farPlaneFor), so 50 would lie behind it.
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         // The refused near plane does not take the good field of view with it.
         EXPECT_FLOAT_EQ(s.fov, 179.5f);
     }},
    {"GarbageLinesSkippedGoodOnesRead", "\x01\xff\xfe garbage\n[window]\nwidth = 640\n\x7f\x80\n",
     [](const Settings& s) { EXPECT_EQ(s.width, 640); }},

    // What inih's fixed line buffer, its joining of repeated keys and its continuation lines
    // would make of a file; each is ignored with a line and the rest of the file still counts.
    {"LongCommentCannotSetAKey", "[window]\n; " + std::string(197, 'x') + "title = Injected\nwidth = 640\n",
     [](const Settings& s) {
         // The "; " and 197 x's make 199 characters, just what fits inih's usual 200-byte line
         // buffer. The next read would then start at "title = Injected" and take it for a line of
         // its own.
         EXPECT_EQ(s.title, "Murkhollow");
         EXPECT_EQ(s.width, 640);
     }},
    {"LongTitleLineKeepsDefault", "[window]\ntitle = " + std::string(10000, 't') + "\nheight = 400\n",
     [](const Settings& s) {
         // The whole line is dropped, not cut to a shorter title, and reading goes on at the next
         // real line.
         EXPECT_EQ(s.title, "Murkhollow");
         EXPECT_EQ(s.height, 400);
     }},
    {"RepeatedSectionKeepsTheFirstValue", "[window]\ntitle = One\n[window]\ntitle = Two\nwidth = 0x100\n",
     [](const Settings& s) {
         // The second [window] still counts for new keys: width is read there (0x100 is 256), only
         // the repeated title is not.
         EXPECT_EQ(s.title, "One");
         EXPECT_EQ(s.width, 256);
     }},
    {"KeyBeforeAnySectionIgnored", "width = 640\n[window]\nheight = 400\n",
     [](const Settings& s) {
         EXPECT_EQ(s.width, 1280);
         EXPECT_EQ(s.height, 400);
     }},
    {"IndentedKeysAreKeysNotContinuations", "[window]\n  width = 640\n  title = Deep\n\theight = 400\n",
     [](const Settings& s) {
         // inih can take an indented line as more of the value before it; here each one must set
         // its own key.
         EXPECT_EQ(s.width, 640);
         EXPECT_EQ(s.title, "Deep");
         EXPECT_EQ(s.height, 400);
     }},
    {"TitleOfControlCharactersKeepsDefault", "[window]\ntitle = Bell\x07Ring\n",
     [](const Settings& s) { EXPECT_EQ(s.title, "Murkhollow"); }},
    {"TitleOfBrokenUtf8KeepsDefault", "[window]\ntitle = Caf\xC3\n",
     [](const Settings& s) { EXPECT_EQ(s.title, "Murkhollow"); }},
    {"TitleTooLongKeepsDefault", "[window]\ntitle = " + std::string(101, 'a') + "\n",
     [](const Settings& s) { EXPECT_EQ(s.title, "Murkhollow"); }},
    {"TitleOfAHundredUtf8CharactersIsKept", "[window]\ntitle = " + std::string(50, 'a') + [] {
         // Fifty two-byte characters after fifty single bytes make 100 characters in 150 bytes.
         // 101 plain letters are refused in the case before, so the limit counts characters and
         // not bytes.
         std::string e;
         for (int i = 0; i < 50; ++i) e += "\xC3\xA9";
         return e;
     }() + "\n",
     [](const Settings& s) { EXPECT_EQ(s.title.size(), 150u); }},

    // Planes single precision cannot resolve: the culling frustum's far plane would be NaN.
    {"NearTooCloseForTheFarPlaneFallsBack", "[camera]\nnear = 0.000001\n",
     [](const Settings& s) { EXPECT_FLOAT_EQ(s.near, 0.1f); }},
    {"FreeCameraFarTooFarFallsBack", "[window]\nfreeCamera = true\n[camera]\nfar = 1e7\n",
     [](const Settings& s) {
         // 1e7 over the near plane of 0.1 is a ratio of 1e8, more than a float's 24 bits can tell
         // apart. The far plane gives way and near stays.
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
     }},
    {"FarBeyondTinyNearStillBeyondTheDefaultNear", "[window]\nfreeCamera = true\n[camera]\nnear = 1e-7\nfar = 0.05\n",
     [](const Settings& s) {
         // 0.05 is beyond the near plane as written but not beyond the 0.1 that replaces it, so
         // far has to be judged against the near plane finally used.
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_GT(s.far, s.near);
     }},
    {"FarOfAHundredThousandNearsIsKept", "[window]\nfreeCamera = true\n[camera]\nnear = 0.01\nfar = 1000\n",
     [](const Settings& s) {
         // 1000 / 0.01 is a ratio of 100000, which is still accepted.
         EXPECT_FLOAT_EQ(s.near, 0.01f);
         EXPECT_FLOAT_EQ(s.far, 1000.0f);
     }},
};

// The names become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, MissingFileIsReportedUnlessOptionalAndValuesKept)
{
    Settings s;
    // Differs from the built-in 1280, so a load that reset the object would be caught. The
    // "default values" of the message are the ones already in it.
    s.width = 800;
    testing::internal::CaptureStdout();
    loadSettings(s, "no/such/settings.ini");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Failed to load 'no/such/settings.ini'. Using default values instead: No such file or directory\n");
    EXPECT_EQ(s.width, 800);
    testing::internal::CaptureStdout();
    loadSettings(s, "no/such/settings.ini", MissingSettings::Silent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.width, 800);
}

// The player's file goes on top of the shipped one key by key; a bad value in it falls back to
// the shipped value, named in the same one line as in the shipped file.
TEST(Settings, SecondFileOverridesKeyByKeyAndBadValuesKeepTheFirstFilesValue)
{
    const fs::path shipped = fs::temp_directory_path() / ("murk-shipped-" + std::to_string(::getpid()) + ".ini");
    const fs::path own = fs::temp_directory_path() / ("murk-own-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(shipped) << "[window]\nwidth = 800\nheight = 600\ntitle = Shipped\n[camera]\nfov = 75\n";
    std::ofstream(own) << "[camera]\nfov = 90\n[window]\nheight = -5\nfullscreen = true\n";
    Settings s;
    // The order of the two loads is the layering: what is loaded later wins wherever its value is
    // good.
    loadSettings(s, shipped.string());
    testing::internal::CaptureStdout();
    loadSettings(s, own.string(), MissingSettings::Silent);
    const std::string out = testing::internal::GetCapturedStdout();
    fs::remove(shipped);
    fs::remove(own);
    // The fallback named is the first file's 600, not the built-in 768.
    EXPECT_EQ(out, "Ignoring settings value height = -5; using 600\n");
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.title, "Shipped");
    EXPECT_FLOAT_EQ(s.fov, 90.0f);
    EXPECT_TRUE(s.fullscreen);
    // Set in neither file, so the built-in value shows through both.
    EXPECT_FLOAT_EQ(s.near, 0.1f);
}

TEST(Settings, EachIgnoredValueAndUnreadableFileIsNamedOnce)
{
    const fs::path path = fs::temp_directory_path() / ("murk-settings-lines-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path) << "[window]\nwidth = -640\nno separator here\nrender_scale = 2\nbloom_quality = low\n"
                           "dynamic_resolution = sometimes\nframe_time_target_ms = 0\n"
                           "[camera]\nnear = -5\nfov = 1e30\n";
    Settings s;
    testing::internal::CaptureStdout();
    loadSettings(s, path.string());
    const std::string out = testing::internal::GetCapturedStdout();
    fs::remove(path);
    // Unreadable lines are summed up before any value is named. fov comes before near although the
    // file has them the other way round, so the order of these lines is not simply the file's.
    EXPECT_EQ(out, "Ignoring unreadable lines in '" + path.string() + "' (the first is line 3)\n"
                   "Ignoring settings value width = -640; using 1280\n"
                   "Ignoring settings value render_scale = 2; using 1\n"
                   "Ignoring settings value bloom_quality = low; using auto\n"
                   "Ignoring settings value dynamic_resolution = sometimes; using auto\n"
                   "Ignoring settings value frame_time_target_ms = 0; using 30\n"
                   "Ignoring settings value fov = 1e30; using 60\n"
                   "Ignoring settings value near = -5; using 0.1\n");
}

// A second layer's unknown word keeps the first layer's choice, and says so.
TEST(Settings, UnknownAudioWordsAreNamedAndKeepTheLayerBelow)
{
    const fs::path path = fs::temp_directory_path() / ("murk-settings-audio-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path) << "[audio]\nhrtf = loud\ncaptions = sometimes\n";
    Settings s;
    // Both differ from the built-in auto and false, so falling back to those instead of to the
    // layer below would show.
    s.hrtf = audio::Hrtf::Off;
    s.captions = true;
    testing::internal::CaptureStdout();
    loadSettings(s, path.string());
    const std::string out = testing::internal::GetCapturedStdout();
    fs::remove(path);
    EXPECT_EQ(out, "Ignoring settings value hrtf = loud; using off\n"
                   "Ignoring settings value captions = sometimes; using true\n");
    EXPECT_EQ(s.hrtf, audio::Hrtf::Off);
    EXPECT_TRUE(s.captions);
}

TEST(Settings, EachMisreadLineKindIsNamedOnce)
{
    const fs::path path = fs::temp_directory_path() / ("murk-settings-misread-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path, std::ios::binary) << "width = 1\n[window]\n" << std::string(300, ';') << "\ntitle = A\n"
                                          << std::string(250, ';') << "\n[WINDOW]\nTitle = B\nfullscreen = no\n"
                                          << std::string("height = 1\0\n", 12) << "refresh_rate = 50\n";
    Settings s;
    testing::internal::CaptureStdout();
    loadSettings(s, path.string());
    const std::string out = testing::internal::GetCapturedStdout();
    fs::remove(path);
    const std::string p = path.string();
    EXPECT_EQ(out, "Ignoring unreadable lines in '" + p + "' (the first is line 9)\n"
                   "Ignoring lines longer than 198 characters in '" + p + "' (the first is line 3)\n"
                   "Ignoring keys before any [section] in '" + p + "' (the first is line 1: 'width')\n"
                   "Ignoring repeated keys in '" + p + "', the first value counts (the first is line 7: 'title')\n");
    // [WINDOW] is the same section as [window], which makes the second title a repeat.
    EXPECT_EQ(s.title, "A");
    EXPECT_EQ(s.refreshRate, 50); // after the NUL: still read
}

TEST(Settings, NoRegularFileIsReportedAtOnceAndValuesKept)
{
    const fs::path dir = fs::temp_directory_path() / ("murk-settings-odd-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    // The two line breaks and the section name bring this to 1048586 bytes, ten over the limit of
    // 1048576.
    std::ofstream(dir / "huge.ini") << "[window]\n" << std::string(1 << 20, ';') << "\n";
    const std::pair<fs::path, std::string> cases[] = {{dir / "folder.ini", "is a folder"},
                                                      {dir / "fifo.ini", "is not a regular file"},
                                                      {dir / "huge.ini", "is larger than 1048576 bytes"}};
    for (const auto& [path, why] : cases) {
        Settings s;
        // Not the default, so the check below proves that a refused file leaves the object alone.
        s.width = 1;
        testing::internal::CaptureStdout();
        loadSettings(s, path.string()); // a FIFO nobody writes to must not block
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ERROR: Failed to load '" + path.string() + "'. Using default values instead: " + why + "\n");
        EXPECT_EQ(s.width, 1);
    }
    fs::remove_all(dir);
}

// Every key does one thing: a binding to a key the game keeps for itself, or to one another
// action holds, is refused with one line and its action keeps its key. Of two lines naming one
// key the first in the file keeps it; keys passed round within one file are taken in any order.
TEST(Settings, BindingsThatWouldShareAKeyAreRefused)
{
    // One file's [input] lines with the bindings and the text they must give. keys names only the
    // actions that end up away from their defaults; an empty list means every line was refused.
    struct BindingCase {
        const char* name;
        std::string input; // the [input] section's lines
        std::vector<std::pair<Action, int>> keys; // bindings other than the defaults
        std::string printed;
    };
    // Builds the whole printed line, so a case spells out only the key, the reason if there is
    // one, and the key kept.
    const auto refusal = [](const std::string& what) { return "Ignoring settings value " + what + "\n"; };
    // Bindings are judged by where the whole file leaves them: jump = C is fine if crouch moves
    // away, in either order of lines. If crouch's own move is refused, as with ESCAPE, crouch
    // keeps C and jump = C must be refused after all, or both would share it.
    const BindingCase cases[] = {
        {"TheDefaultPauseKey", "jump = P\n", {}, refusal("jump = P: pause has that key; using SPACE")},
        {"EscapeIsTheGames", "forward = ESCAPE\n", {}, refusal("forward = ESCAPE: the game keeps that key for itself; using W")},
        {"FunctionKeysAreTheGames", "jump = F11\npause = F9\n", {},
         refusal("jump = F11: the game keeps that key for itself; using SPACE")
             + refusal("pause = F9: the game keeps that key for itself; using P")},
        {"AnotherActionsDefault", "sprint = C\n", {}, refusal("sprint = C: crouch has that key; using LEFT_SHIFT")},
        {"KeysPassedRound", "jump = C\ncrouch = SPACE\n", {{ActionJump, GLFW_KEY_C}, {ActionCrouch, GLFW_KEY_SPACE}}, ""},
        {"KeysPassedRoundTheOtherWay", "crouch = SPACE\njump = C\n",
         {{ActionJump, GLFW_KEY_C}, {ActionCrouch, GLFW_KEY_SPACE}}, ""},
        {"PauseMovedFirst", "jump = P\npause = J\n", {{ActionJump, GLFW_KEY_P}, {ActionPause, GLFW_KEY_J}}, ""},
        {"FirstInTheFileKeepsTheKey", "sprint = X\njump = X\n", {{ActionSprint, GLFW_KEY_X}},
         refusal("jump = X: sprint has that key; using SPACE")},
        {"ARefusalThatLeavesAClashBehind", "jump = C\ncrouch = ESCAPE\n", {},
         refusal("jump = C: crouch has that key; using SPACE")
             + refusal("crouch = ESCAPE: the game keeps that key for itself; using C")},
        {"UnknownName", "jump = NOPE\n", {}, refusal("jump = NOPE; using SPACE")},
    };
    const fs::path path = fs::temp_directory_path() / ("murk-bindings-" + std::to_string(::getpid()) + ".ini");
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the stream empties the file, so nothing of the case before is left in it.
        std::ofstream(path) << "[input]\n" << c.input;
        Settings s;
        testing::internal::CaptureStdout();
        loadSettings(s, path.string());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        // Comparing the full set of bindings also catches an action that changed without being
        // named.
        KeyBindings expected = DefaultKeys;
        for (const auto& [action, key] : c.keys)
            expected[action] = key;
        EXPECT_EQ(s.keys, expected);
    }

    // The player's file against the shipped one's bindings, not the built-in ones.
    std::ofstream(path) << "[input]\ncrouch = V\n";
    // After this load crouch is on V and C is free, which is what the second file is judged
    // against.
    Settings s;
    loadSettings(s, path.string());
    std::ofstream(path) << "[input]\njump = C\nsprint = V\n";
    testing::internal::CaptureStdout();
    loadSettings(s, path.string(), MissingSettings::Silent);
    // V is refused because the first file gave it to crouch, while jump may take C although that
    // is crouch's built-in key.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), refusal("sprint = V: crouch has that key; using LEFT_SHIFT"));
    EXPECT_EQ(s.keys[ActionJump], GLFW_KEY_C);
    EXPECT_EQ(s.keys[ActionCrouch], GLFW_KEY_V);
    EXPECT_EQ(s.keys[ActionSprint], GLFW_KEY_LEFT_SHIFT);
    fs::remove(path);
}

TEST(Settings, FarPlaneOnlyCountsInFreeCameraMode)
{
    Settings s;
    s.far = 500.0f;
    // Without the free camera the far setting is passed over for a fixed 45; the stored 500 stays
    // and counts as soon as the mode is on.
    EXPECT_FLOAT_EQ(farPlaneFor(s), 45.0f);
    s.freeCamera = true;
    EXPECT_FLOAT_EQ(farPlaneFor(s), 500.0f);
}

} // namespace
