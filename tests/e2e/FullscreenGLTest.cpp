// Full screen and back while a game runs, by real key presses (xdotool) on the game's own
// display: the picture follows the window's new size, and the game plays on until Escape.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

constexpr int WindowedWidth = 320;
constexpr int WindowedHeight = 200;

int fullscreenTraceLines(const fs::path& trace)
{
    std::ifstream in(trace, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Waits, for up to two minutes, until the game has drawn `more` frames beyond what it had.
bool awaitMoreFrames(const fs::path& trace, int more)
{
    const int target = fullscreenTraceLines(trace) + more;
    for (int i = 0; i < 1200; ++i) {
        if (fullscreenTraceLines(trace) >= target)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

ProcessResult xdotool(const std::string& display, std::vector<std::string> args)
{
    ProcessSpec launch;
    launch.program = "/usr/bin/env"; // finds xdotool on the PATH
    launch.args = std::move(args);
    launch.args.insert(launch.args.begin(), "xdotool");
    launch.env = {{"DISPLAY", display}};
    launch.timeoutSeconds = 20.0;
    return runProcess(launch);
}

struct ToggleCase {
    const char* name;
    std::vector<const char*> keys; // pressed in turn, frames drawn after each
    bool endsFullscreen;
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class Fullscreen : public testing::TestWithParam<ToggleCase> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        if (xdotool(std::getenv("DISPLAY"), {"getdisplaygeometry"}).exitCode != 0)
            GTEST_SKIP() << "needs xdotool";
    }
};

TEST_P(Fullscreen, ThePictureFollowsTheWindowAndTheGamePlaysOn)
{
    GameDir dir(smallWindowSettings(WindowedWidth, WindowedHeight));
    const GameDisplay display;
    const std::string name = display.name().empty() ? std::getenv("DISPLAY") : display.name();
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = {"--frames", "1000000", "--fixed-dt", "0.016", "--trace", "trace.jsonl", "--screenshot", "shot.png"};
    launch.workingDirectory = dir.path().string();
    launch.env = gameEnv(dir);
    launch.env["DISPLAY"] = name;
    launch.timeoutSeconds = 300.0;
    bool playedOn = true;
    launch.whileRunning = [&](int) {
        playedOn = awaitMoreFrames(dir.file("trace.jsonl"), 3);
        for (const char* key : GetParam().keys) {
            xdotool(name, {"key", key});
            playedOn = playedOn && awaitMoreFrames(dir.file("trace.jsonl"), 5);
        }
        xdotool(name, {"key", "Escape"});
    };
    const ProcessResult r = runProcess(launch);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(playedOn) << "frames stopped after a key";
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Framebuffer error"), std::string::npos) << r.output;

    // The screenshot is the last frame's, as large as the window was then.
    const Image shot = readPng(dir.file("shot.png").string());
    ASSERT_TRUE(shot.valid()) << r.output;
    if (GetParam().endsFullscreen) {
        const std::string screen = xdotool(name, {"getdisplaygeometry"}).output;
        EXPECT_EQ(std::to_string(shot.width) + " " + std::to_string(shot.height) + "\n", screen);
        EXPECT_GT(shot.width, WindowedWidth);
    } else {
        EXPECT_EQ(shot.width, WindowedWidth);
        EXPECT_EQ(shot.height, WindowedHeight);
    }
    // The whole window is drawn: framebuffers left at the old size would leave the rest of it
    // the window's grey clear colour (0.45).
    EXPECT_GT(shot.shareDifferentFrom(115, 115, 115, 2), 0.99);
    // Drawn, not left black or grey: the ground and the trees differ across the picture.
    EXPECT_LT(shot.shareDifferentFrom(shot.rgb[0], shot.rgb[1], shot.rgb[2], 8), 0.99);
    EXPECT_GT(shot.shareDifferentFrom(shot.rgb[0], shot.rgb[1], shot.rgb[2], 8), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Keys, Fullscreen,
                         testing::Values(ToggleCase{"F11", {"F11"}, true},
                                         ToggleCase{"F11ThenAltEnterBack", {"F11", "alt+Return"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
