// The player's own settings file, through the real binary: written out by --write-settings,
// read on top of the shipped one, its bad values named like the shipped file's.
#include "support/GameDir.h"
#include "support/Png.h"
#include "support/Process.h"
#include "support/SanitizerBuild.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

std::string slurp(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerSettings : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }

    GameDir dir{smallWindowSettings(320, 200)};
    fs::path own = dir.file("config/murkhollow/settings.ini");

    ProcessResult run(std::vector<std::string> args)
    {
        return runGame(dir, std::move(args), {{"XDG_CONFIG_HOME", dir.file("config").string()}}, 180.0);
    }
    // A few frames of the game; the screenshot's size is the window's.
    ProcessResult play(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--frames", "3", "--fixed-dt", "0.02", "--screenshot", "shot.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    Image shot() const { return readPng(dir.file("shot.png").string()); }
};

TEST_F(PlayerSettings, WrittenFileHoldsTheShippedValuesAndKeepsWhatThePlayerChanged)
{
    const auto first = run({"--write-settings"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, "Settings written to '" + own.string() + "'\n");
    std::string text = slurp(own);
    EXPECT_NE(text.find("\nwidth = 320\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfov = 60\n"), std::string::npos) << text;

    // The player edits one key and asks again: the edit stays, the window follows it.
    text.replace(text.find("width = 320"), 11, "width = 240");
    dir.writeFile("config/murkhollow/settings.ini", text);
    ASSERT_EQ(run({"--write-settings"}).exitCode, 0);
    EXPECT_EQ(slurp(own), text);
    const auto game = play();
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(game.output.find("Ignoring"), std::string::npos) << game.output;
    EXPECT_EQ(shot().width, 240);
    EXPECT_EQ(shot().height, 200);
}

TEST_F(PlayerSettings, OwnFileGoesOnTopKeyByKeyAndItsBadValuesKeepTheShippedOnes)
{
    dir.writeFile("config/murkhollow/settings.ini", "[window]\nwidth = -5\nheight = 150\n");
    const auto r = play();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "Ignoring settings value width = -5; using 320"), 1) << r.output;
    EXPECT_EQ(shot().width, 320);
    EXPECT_EQ(shot().height, 150);
}

TEST_F(PlayerSettings, NoOwnFileIsSilentButAMissingNamedFileIsNamed)
{
    const auto plain = play();
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("settings"), std::string::npos) << plain.output;
    EXPECT_FALSE(fs::exists(own)) << "playing never writes the player's file";

    const auto missing = play({"--settings", "absent.ini"});
    ASSERT_EQ(missing.exitCode, 0) << missing.output;
    EXPECT_EQ(countLines(missing.output,
                         "ERROR: Failed to load 'absent.ini'. Using default values instead: No such file or directory"),
              1)
        << missing.output;
    EXPECT_EQ(shot().width, 320);
}

TEST_F(PlayerSettings, NamedFileReplacesTheUsualOne)
{
    dir.writeFile("config/murkhollow/settings.ini", "[window]\nwidth = 200\n");
    dir.writeFile("mine.ini", "[window]\nheight = 100\n");
    const auto r = play({"--settings", "mine.ini"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(shot().width, 320);
    EXPECT_EQ(shot().height, 100);
}

// A rebound key walks and the old one does nothing; the mouse turns by the player's
// sensitivity, upside down when asked; a key name GLFW does not have is named and the default kept.
TEST_F(PlayerSettings, KeysAndMouseFollowTheInputSection)
{
    dir.writeFile("config/murkhollow/settings.ini", "[input]\nforward = UP\njump = BANANA\nsensitivity = 0.2\n"
                                                    "invert_y = true\n");
    dir.writeFile("input.txt", "20 down W\n32 up W\n50 down UP\n62 up UP\n80 mouse 100 50\n");
    const auto r = run({"--frames", "90", "--fixed-dt", "0.033", "--input", "input.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "Ignoring settings value jump = BANANA; using SPACE"), 1) << r.output;
    const auto trace = readTrace(dir.file("trace.jsonl").string());
    ASSERT_EQ(trace.size(), 90u);
    const auto walked = [&](int from, int to) {
        const auto a = trace[from].triple("player");
        const auto b = trace[to].triple("player");
        return std::hypot(b[0] - a[0], b[2] - a[2]);
    };
    EXPECT_LT(walked(19, 40), 0.05) << "W is no longer forward";
    EXPECT_GT(walked(49, 70), 0.5) << "UP walks forward";
    EXPECT_NEAR(trace[81].number("yaw").value() - trace[79].number("yaw").value(), 20.0, 0.01);
    EXPECT_NEAR(trace[81].number("pitch").value() - trace[79].number("pitch").value(), 10.0, 0.01)
        << "moving the mouse back looks up";
}

// Brightness is the composite's exposure: 1.0 leaves the picture untouched to the bit, more
// lightens it. Turning vsync off changes nothing a screenshot can see.
TEST_F(PlayerSettings, BrightnessScalesThePictureAndOneKeepsItExactly)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "a picture comparison: the ordinary build's (brightness is one factor of the composite every game draws)";
    const auto meanOf = [](const Image& image) {
        double sum = 0.0;
        for (unsigned char c : image.rgb)
            sum += c;
        return sum / static_cast<double>(image.rgb.size());
    };
    const auto picture = [&](const std::string& ownFile) {
        dir.writeFile("config/murkhollow/settings.ini", ownFile);
        const auto r = play();
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("Ignoring"), std::string::npos) << r.output;
        return shot();
    };
    const Image plain = picture("");
    const Image one = picture("[window]\nbrightness = 1.0\nvsync = false\n");
    const Image twice = picture("[window]\nbrightness = 2.5\n");
    ASSERT_TRUE(plain.valid());
    EXPECT_EQ(one.rgb, plain.rgb);
    EXPECT_GT(meanOf(twice), meanOf(plain) * 1.3) << meanOf(twice) << " vs " << meanOf(plain);
}

// Antialiasing multisamples the scene: off by default, so 0 is today's picture to the bit; 4
// softens the edges of trees and ghosts against the mist (the neighbour steps shrink) and changes
// little else; more than the driver draws is named once and drawn at its most.
TEST_F(PlayerSettings, AntialiasingSoftensTheEdgesAndZeroKeepsThePicture)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a picture comparison: the ordinary build's (the samples' code runs in the render tests)";
#endif
    // Sum of squared steps between horizontal neighbours: a hard edge made of two steps of half
    // the height counts half as much, so a softened picture scores lower.
    const auto stepEnergy = [](const Image& image) {
        double sum = 0.0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 1; x < image.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3 + c;
                    const double step = double(image.rgb[at]) - double(image.rgb[at - 3]);
                    sum += step * step;
                }
        return sum;
    };
    const auto picture = [&](const std::string& ownFile, std::string* output = nullptr) {
        dir.writeFile("config/murkhollow/settings.ini", ownFile);
        const auto r = play();
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (output)
            *output = r.output;
        return shot();
    };
    // The full bloom's soft glow: the chain's small copies add steps of their own at this size.
    dir.writeFile("assets/settings.ini", "[window]\nwidth = 320\nheight = 200\n" + FullQuality);
    const Image plain = picture("");
    const Image off = picture("[window]\nantialiasing = 0\n");
    const Image four = picture("[window]\nantialiasing = 4\n");
    std::string output;
    const Image many = picture("[window]\nantialiasing = 16\n", &output);
    ASSERT_TRUE(plain.valid());
    ASSERT_EQ(four.rgb.size(), plain.rgb.size());
    EXPECT_EQ(off.rgb, plain.rgb);

    double difference = 0.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < plain.rgb.size(); ++i) {
        const int d = std::abs(int(four.rgb[i]) - int(plain.rgb[i]));
        difference += d;
        changed += d > 0 ? 1 : 0;
    }
    EXPECT_GT(changed, plain.rgb.size() / 200) << "samples changed next to nothing";
    EXPECT_LT(difference / double(plain.rgb.size()), 4.0) << "more than the edges changed";
    EXPECT_LT(stepEnergy(four), stepEnergy(plain) * 0.97) << stepEnergy(four) << " vs " << stepEnergy(plain);

    // The suite draws with Mesa's software renderer, whose most is 4 samples.
    EXPECT_EQ(countLines(output, "Ignoring settings value antialiasing = 16 (this driver draws at most 4 samples); using 4"),
              1)
        << output;
    EXPECT_EQ(many.rgb, four.rgb);
}

} // namespace
