#include "app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct SettingsCase {
    const char* name;
    const char* ini;
    void (*check)(const Settings&);
};

class SettingsFile : public testing::TestWithParam<SettingsCase> {
protected:
    fs::path path = fs::temp_directory_path() / ("murk-settings-" + std::to_string(::getpid()) + ".ini");
    void TearDown() override { fs::remove(path); }
    Settings load(const std::string& text)
    {
        std::ofstream(path) << text;
        Settings s;
        loadSettings(s, path.string());
        return s;
    }
};

TEST_P(SettingsFile, ReadsAsInihDoes)
{
    GetParam().check(load(GetParam().ini));
}

const SettingsCase Cases[] = {
    {"AllKeys",
     "[window]\nwidth = 800\nheight = 600\nrefresh_rate = 75\ntitle =  Night Walk  \nfullscreen = true\n"
     "antialiasing = 8\nbrightness = 2.5\nfreeCamera = on\n[camera]\nfov = 75\nnear = 0.5\nfar = 300\n",
     [](const Settings& s) {
         EXPECT_EQ(s.width, 800);
         EXPECT_EQ(s.height, 600);
         EXPECT_EQ(s.refreshRate, 75);
         EXPECT_EQ(s.title, "Night Walk");
         EXPECT_TRUE(s.fullscreen);
         EXPECT_EQ(s.antialiasing, 8);
         EXPECT_FLOAT_EQ(s.brightness, 2.5f);
         EXPECT_TRUE(s.freeCamera);
         EXPECT_FLOAT_EQ(s.fov, 75.0f);
         EXPECT_FLOAT_EQ(s.near, 0.5f);
         EXPECT_FLOAT_EQ(s.far, 300.0f);
     }},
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
         EXPECT_EQ(s.width, 1280);
         EXPECT_EQ(s.height, 768);
         EXPECT_EQ(s.refreshRate, 60);
         EXPECT_EQ(s.antialiasing, 4);
     }},
    {"SizesAtTheEdgesAreKept", "[window]\nwidth = 1\nheight = 16384\nantialiasing = 0\n",
     [](const Settings& s) {
         EXPECT_EQ(s.width, 1);
         EXPECT_EQ(s.height, 16384);
         EXPECT_EQ(s.antialiasing, 0);
     }},
    {"UnusableCameraValuesFallBack", "[camera]\nfov = 1e30\nnear = -5\nfar = inf\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.fov, 60.0f);
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
     }},
    {"NanFovAndZeroNearFallBack", "[camera]\nfov = nan\nnear = 0\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.fov, 60.0f);
         EXPECT_FLOAT_EQ(s.near, 0.1f);
     }},
    {"FarNotBeyondNearFallsBack", "[camera]\nnear = 5\nfar = 2\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.near, 5.0f);
         EXPECT_FLOAT_EQ(s.far, 100.0f);
     }},
    {"NearBeyondTheGameFarPlaneFallsBack", "[camera]\nnear = 50\nfov = 179.5\n",
     [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.near, 0.1f);
         EXPECT_FLOAT_EQ(s.fov, 179.5f);
     }},
    {"GarbageLinesSkippedGoodOnesRead", "\x01\xff\xfe garbage\n[window]\nwidth = 640\n\x7f\x80\n",
     [](const Settings& s) { EXPECT_EQ(s.width, 640); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, MissingFileIsReportedAndDefaultsKept)
{
    Settings s;
    s.width = 1;
    testing::internal::CaptureStdout();
    loadSettings(s, "no/such/settings.ini");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: Failed to load 'no/such/settings.ini'. Using default values instead.\n");
    EXPECT_EQ(s.width, 1280);
}

TEST(Settings, EachIgnoredValueAndUnreadableFileIsNamedOnce)
{
    const fs::path path = fs::temp_directory_path() / ("murk-settings-lines-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path) << "[window]\nwidth = -640\nno separator here\n[camera]\nnear = -5\nfov = 1e30\n";
    Settings s;
    testing::internal::CaptureStdout();
    loadSettings(s, path.string());
    const std::string out = testing::internal::GetCapturedStdout();
    fs::remove(path);
    EXPECT_EQ(out, "Ignoring unreadable lines in '" + path.string() + "' (the first is line 3)\n"
                   "Ignoring settings value width = -640; using 1280\n"
                   "Ignoring settings value fov = 1e30; using 60\n"
                   "Ignoring settings value near = -5; using 0.1\n");
}

TEST(Settings, FarPlaneOnlyCountsInFreeCameraMode)
{
    Settings s;
    s.far = 500.0f;
    EXPECT_FLOAT_EQ(farPlaneFor(s), 45.0f);
    s.freeCamera = true;
    EXPECT_FLOAT_EQ(farPlaneFor(s), 500.0f);
}

} // namespace
