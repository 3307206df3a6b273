// Every control a player touches, through the real binary: scripted key presses go through
// the same callbacks as a keyboard's, and the trace (or the output, or the picture) shows
// what each one changed.
#include "support/GameDir.h"
#include "support/Png.h"
#include "support/SanitizerBuild.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

// One movement row: keys held for Held frames from its window's first frame; the player's
// displacement over the window, along the heading and to its right, in plain walks (W held
// as long, standing).
struct MoveCase {
    const char* name;
    std::vector<const char*> keys;
    bool crouchFirst; // C pressed and released before the window, and again after it
    double along;
    double across;
};

const MoveCase moveCases[] = {
    {"W_walks_forward", {"W"}, false, 1.0, 0.0},
    {"S_walks_back", {"S"}, false, -1.0, 0.0},
    {"A_steps_left", {"A"}, false, 0.0, -1.0},
    {"D_steps_right", {"D"}, false, 0.0, 1.0},
    {"LEFT_SHIFT_sprints", {"LEFT_SHIFT", "W"}, false, 7.0 / 3.0, 0.0},
    {"C_crouches_at_half_speed", {"W"}, true, 0.5, 0.0},
};

constexpr int FirstWindow = 20; // after the window has taken the pointer
constexpr int Window = 30;      // frames from one row to the next
constexpr int Held = 12;

TEST_F(Controls, EachMovementKeyMovesThePlayerItsWay)
{
    std::string script;
    for (std::size_t i = 0; i < std::size(moveCases); ++i) {
        const MoveCase& c = moveCases[i];
        const int start = FirstWindow + static_cast<int>(i) * Window;
        if (c.crouchFirst)
            script += std::to_string(start - 4) + " down C\n" + std::to_string(start - 3) + " up C\n";
        for (const char* key : c.keys)
            script += std::to_string(start) + " down " + key + "\n" + std::to_string(start + Held) + " up " + key + "\n";
        if (c.crouchFirst)
            script += std::to_string(start + Held + 3) + " down C\n" + std::to_string(start + Held + 4) + " up C\n";
    }
    const int frames = FirstWindow + static_cast<int>(std::size(moveCases)) * Window;
    GameDir dir(smallWindowSettings(160, 100));
    dir.writeFile("input.txt", script);
    const auto r = runGame(dir, {"--frames", std::to_string(frames), "--fixed-dt", "0.033", "--input", "input.txt",
                                 "--trace", "trace.jsonl"},
                           {}, 600.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto trace = readTrace(dir.file("trace.jsonl").string());
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(frames));

    // Displacement over one row's window, split along the heading the trace reports (the
    // window system may turn the view a little when the window takes the pointer).
    const auto moved = [&](std::size_t row) {
        const int start = FirstWindow + static_cast<int>(row) * Window;
        const auto before = trace[start - 1].triple("player");
        const auto after = trace[start + Held + 2].triple("player");
        const double yaw = trace[start].number("yaw").value() * M_PI / 180.0;
        const double dx = after[0] - before[0];
        const double dz = after[2] - before[2];
        return std::pair{dx * std::cos(yaw) + dz * std::sin(yaw), -dx * std::sin(yaw) + dz * std::cos(yaw)};
    };
    const double walk = moved(0).first;
    ASSERT_GT(walk, 0.5) << "W held for " << Held << " frames";
    for (std::size_t i = 0; i < std::size(moveCases); ++i) {
        const MoveCase& c = moveCases[i];
        const auto [along, across] = moved(i);
        EXPECT_NEAR(along / walk, c.along, 0.05) << c.name;
        EXPECT_NEAR(across / walk, c.across, 0.05) << c.name;
        const int start = FirstWindow + static_cast<int>(i) * Window;
        EXPECT_EQ(trace[start + Held / 2].flag("crouched"), c.crouchFirst) << c.name;
        EXPECT_EQ(trace[start + Held + 8].flag("crouched"), false) << c.name << ": C again stands up";
    }
}

// The same scripted move turns the view as far in a small window as in one the pointer already
// stood inside when it opened (there the window system sends no cursor event of its own first).
TEST_F(Controls, AScriptedMouseMoveTurnsAlikeAtEveryWindowSize)
{
    // A sanitizer build turns in the small window only: the large one costs it seconds of drawing.
    const std::vector<std::pair<int, int>> sizes =
        SanitizerBuild ? std::vector{std::pair{320, 200}} : std::vector{std::pair{320, 200}, std::pair{1280, 768}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        GameDir dir(smallWindowSettings(width, height));
        dir.writeFile("input.txt", "2 mouse 100 0\n");
        const auto r = runGame(dir, {"--frames", "4", "--fixed-dt", "0.016", "--input", "input.txt", "--trace",
                                     "trace.jsonl"},
                               {}, 300.0);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto trace = readTrace(dir.file("trace.jsonl").string());
        ASSERT_EQ(trace.size(), 4u);
        const double turned = trace[3].number("yaw").value() - trace[1].number("yaw").value();
        EXPECT_NEAR(std::remainder(turned, 360.0), 10.0, 1e-3) << "100 pixels at 0.1 degrees each";
    }
}

TEST_F(Controls, YPutsTheFreeCameraAtTheOrigin)
{
    GameDir dir("[window]\nwidth = 160\nheight = 100\nfullscreen = false\nfreeCamera = true\n");
    dir.writeFile("input.txt", "5 down W\n25 up W\n30 down Y\n31 up Y\n");
    const auto r = runGame(dir, {"--frames", "34", "--fixed-dt", "0.033", "--input", "input.txt", "--trace",
                                 "trace.jsonl"},
                           {}, 300.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto trace = readTrace(dir.file("trace.jsonl").string());
    ASSERT_EQ(trace.size(), 34u);
    const auto walked = trace[28].triple("camera");
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_GT(std::hypot(walked[0], walked[1], walked[2]), 1.0) << "W flies the free camera away first";
    const auto reset = trace[33].triple("camera");
    ASSERT_EQ(reset.size(), 3u);
    EXPECT_EQ(reset, (std::vector<double>{0.0, 0.0, 0.0}));
}

// F8 prints the object counts every frame while it is on; F9 draws the physics shapes over
// the scene; F2 turns face culling off and on. Pictures are compared with a plain run.
TEST_F(Controls, DiagnosticTogglesOfTheRealBinary)
{
    GameDir dir(smallWindowSettings(160, 100));
    const std::vector<std::string> args{"--frames", "30", "--fixed-dt", "0.016"};
    auto shoot = [&](const std::string& name, const std::string& script) {
        dir.writeFile(name + ".txt", script);
        std::vector<std::string> withShot = args;
        withShot.insert(withShot.end(), {"--input", name + ".txt", "--screenshot", name + ".png"});
        return runGame(dir, withShot, {}, 300.0);
    };
    const auto plain = shoot("plain", "");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(countLines(plain.output, "Total object count"), 0);

    // F8 on at frame 3, off at frame 8; F2 off and on again; F9 on until the end.
    const auto toggled = shoot("toggled", "2 down F8\n3 up F8\n7 down F8\n8 up F8\n"
                                          "10 down F2\n11 up F2\n12 down F2\n13 up F2\n"
                                          "14 down F9\n15 up F9\n");
    ASSERT_EQ(toggled.exitCode, 0) << toggled.output;
    EXPECT_EQ(toggled.output.find("Type = Error"), std::string::npos) << toggled.output;
    int counts = 0;
    for (std::size_t at = toggled.output.find("Total object count: "); at != std::string::npos;
         at = toggled.output.find("Total object count: ", at + 1))
        ++counts;
    EXPECT_GE(counts, 4) << toggled.output;
    EXPECT_LE(counts, 6) << "only while F8 is on: " << toggled.output;

    const Image before = readPng(dir.file("plain.png").string());
    const Image after = readPng(dir.file("toggled.png").string());
    ASSERT_TRUE(before.valid() && after.valid());
    EXPECT_GT(before.meanDifference(after), 1.0) << "the physics shapes are drawn over the scene";
}

TEST_F(Controls, FullscreenTakesTheWholeScreen)
{
    // The settings ask for a small window; fullscreen takes the display's own size instead
    // (scripts/test makes its displays 1280 x 1024).
    GameDir dir("[window]\nwidth = 160\nheight = 100\nfullscreen = true\n");
    const auto r = runGame(dir, {"--frames", "2", "--fixed-dt", "0.016", "--screenshot", "full.png"}, {}, 300.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image shot = readPng(dir.file("full.png").string());
    ASSERT_TRUE(shot.valid()) << r.output;
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 1024);
}

} // namespace
