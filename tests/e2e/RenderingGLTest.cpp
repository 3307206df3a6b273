// What the player sees: screenshots of the real binary in a small window, compared with
// each other rather than with stored images (the driver may change; the relations hold).
#include "support/GameDir.h"
#include "support/Png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace testsupport;

constexpr int Width = 320;
constexpr int Height = 200;

class Rendering : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(Width, Height)};

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }

    // 40 frames (or as many as asked) standing still at the start, after the given key presses.
    Image shoot(const std::string& name, const std::string& script = "", int frames = 40)
    {
        std::vector<std::string> args{"--frames", std::to_string(frames), "--fixed-dt", "0.016", "--screenshot",
                                      name + ".png"};
        if (!script.empty()) {
            dir.writeFile(name + ".txt", script);
            args.insert(args.end(), {"--input", name + ".txt"});
        }
        const auto r = runGame(dir, args, {}, 180.0);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("Type = Error"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
        return readPng(dir.file(name + ".png").string());
    }
};

// Share of pixels in a window-space rectangle (top-left origin) that are clearly red.
double redShare(const Image& image, int x0, int y0, int x1, int y1)
{
    int red = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            red += p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
            ++all;
        }
    return all ? static_cast<double>(red) / all : 0.0;
}

double lumaSpread(const Image& image, int y0, int y1)
{
    double sum = 0.0, sumSq = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += l;
            sumSq += l * l;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sumSq / n - mean * mean));
}

// Pictures are compared in the ordinary build: a sanitizer changes what is drawn in no way, and
// six games under it cost a minute. It runs the code behind each toggle in one game instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ComparesPictures = false;
#else
constexpr bool ComparesPictures = true;
#endif

TEST_F(Rendering, EveryToggleInOneGameUnderTheSanitizer)
{
    if (ComparesPictures)
        GTEST_SKIP() << "the ordinary build presses each toggle in the picture tests";
    const Image toggled = shoot("toggled", "2 down F4\n3 up F4\n4 down F3\n5 up F3\n6 down F1\n7 up F1\n"
                                           "8 down F8\n9 up F8\n");
    ASSERT_TRUE(toggled.valid());
    EXPECT_EQ(toggled.width, Width);
}

// Each picture is rendered once and every relation checked on it: the plain start, the same
// run again, and each toggle pressed once.
TEST_F(Rendering, ThePlainPictureAndWhatEachToggleChanges)
{
    if (!ComparesPictures)
        GTEST_SKIP() << "pictures are compared in the ordinary build";
    const Image plain = shoot("plain");
    ASSERT_TRUE(plain.valid());
    EXPECT_EQ(plain.width, Width);
    EXPECT_EQ(plain.height, Height);
    // Trees and ground give structure to both halves of the picture; a cleared or flat
    // image has none.
    EXPECT_GT(lumaSpread(plain, 0, Height / 2), 3.0);
    EXPECT_GT(lumaSpread(plain, Height / 2, Height), 3.0);
    EXPECT_GT(plain.shareDifferentFrom(115, 115, 115, 12), 0.9) << "mostly the grey clear colour";

    // The HUD's 800 x 600 space spans the window; three 40-unit hearts end at x = 780 and
    // rise from y = 10 at the bottom.
    const int x0 = 660 * Width / 800, x1 = 780 * Width / 800;
    const int y0 = Height - 50 * Height / 600, y1 = Height - 10 * Height / 600;
    EXPECT_GT(redShare(plain, x0, y0, x1, y1), 0.15);
    EXPECT_LT(redShare(plain, 0, 0, Width / 2, Height / 2), 0.01) << "no hearts elsewhere";

    const Image again = shoot("again");
    ASSERT_TRUE(again.valid());
    EXPECT_LT(plain.meanDifference(again), 0.5) << "the same run draws the same picture";

    const Image hidden = shoot("nohud", "2 down F4\n3 up F4\n");
    ASSERT_TRUE(hidden.valid());
    EXPECT_LT(redShare(hidden, x0, y0, x1, y1), 0.01) << "F4 hides the hearts";

    // One press: the programs start with the game's fog state.
    const Image fogToggled = shoot("fog", "2 down F3\n3 up F3\n");
    const Image wireframe = shoot("wire", "2 down F1\n3 up F1\n");
    ASSERT_TRUE(fogToggled.valid() && wireframe.valid());
    EXPECT_GT(plain.meanDifference(fogToggled), 1.0);
    EXPECT_GT(plain.meanDifference(wireframe), 1.0);
    // Lines of the scene, not one flat colour: the post-processing quad is never a wireframe.
    EXPECT_GT(wireframe.shareDifferentFrom(115, 115, 115, 6), 0.5) << "the window's clear grey shows through";

    // F8 leaves out only what is off screen: the forest (one object of 600 trees, its matrix
    // that of a tree behind the start) and everything at the edges stay.
    const Image culled = shoot("culled", "2 down F8\n3 up F8\n");
    ASSERT_TRUE(culled.valid());
    EXPECT_LT(plain.meanDifference(culled), 0.5) << "F8 changes nothing on screen";
}


// Fullscreen takes the screen's size whatever the settings ask for; the picture must keep the
// screen's proportions, so it is the same as a window of that size.
TEST_F(Rendering, FullscreenPictureHasTheProportionsOfTheScreen)
{
    if (!ComparesPictures)
        GTEST_SKIP() << "pictures are compared in the ordinary build; Controls runs fullscreen";
    dir.writeFile("assets/settings.ini", "[window]\nwidth = 320\nheight = 200\ntitle = Murkhollow\n"
                                         "fullscreen = true\n" + SteadyQuality + "[camera]\nfov = 60\n");
    const Image fullscreen = shoot("fullscreen", "", 4);
    ASSERT_TRUE(fullscreen.valid());
    ASSERT_NE(fullscreen.width * 200, fullscreen.height * 320) << "the screen has the settings' proportions";
    dir.writeFile("assets/settings.ini", smallWindowSettings(fullscreen.width, fullscreen.height));
    const Image window = shoot("window", "", 4);
    ASSERT_TRUE(window.valid());
    ASSERT_EQ(window.width, fullscreen.width);
    EXPECT_LT(fullscreen.meanDifference(window), 0.5);
}

} // namespace
