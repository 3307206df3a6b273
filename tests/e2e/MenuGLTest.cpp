// The pause menu in the real binary, driven by real keys and mouse moves from xdotool on the
// game's own display. One game goes through the menu's main paths (sensitivity, a rebinding,
// restart, the menu on screen); another has a folder where its settings file should be, saves
// into it, plays on and quits from the menu.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Png.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace menu_game {

using namespace testsupport;
namespace fs = std::filesystem;

constexpr const char* XdotoolPath = "/usr/bin/xdotool";

bool isPaused(const TraceFrame& frame) { return frame.flag("paused").value_or(false); }

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Mean red and blue over a band of rows of the picture, left to right across the menu's rows.
struct Tint {
    double red = 0.0;
    double blue = 0.0;
};
Tint tintOf(const Image& image, int top, int bottom)
{
    Tint tint;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = image.width / 10; x < image.width * 9 / 10; ++x, ++n) {
            const unsigned char* p = &image.rgb[std::size_t((y * image.width + x) * 3)];
            tint.red += p[0];
            tint.blue += p[2];
        }
    tint.red /= n;
    tint.blue /= n;
    return tint;
}

class MenuGame : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(320, 200)};
    GameDisplay display;
    std::string step; // what the test is doing, for a trace that never gets there

    void SetUp() override
    {
        if (display.name().empty())
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        ASSERT_TRUE(fs::exists(XdotoolPath)) << "xdotool is missing (scripts/common.sh installs it)";
    }

    std::string xdotool(std::vector<std::string> args) const
    {
        ProcessSpec x;
        x.program = XdotoolPath;
        x.args = std::move(args);
        x.env["DISPLAY"] = display.name();
        x.timeoutSeconds = 20.0;
        return runProcess(x).output;
    }
    // Keys typed one after another, each pressed and let go.
    void keys(std::vector<std::string> names) const
    {
        names.insert(names.begin(), {"key", "--delay", "40"});
        xdotool(names);
    }
    std::string gameWindow() const
    {
        std::istringstream ids(xdotool({"search", "--name", "^Murkhollow"}));
        std::string id;
        ids >> id;
        return id;
    }
    void focusGame() const { xdotool({"windowfocus", "--sync", gameWindow()}); }

    std::vector<TraceFrame> trace() const { return readTrace(dir.file("trace.jsonl").string()); }
    // Polls the trace for up to half a minute until done(frames) holds; the frames it held then.
    std::vector<TraceFrame> awaitTrace(const std::function<bool(const std::vector<TraceFrame>&)>& done) const
    {
        for (int i = 0; i < 300; ++i) {
            auto frames = trace();
            if (done(frames))
                return frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "the trace never got there (" << step << ")";
        return trace();
    }
    // count more frames than now; the last of them.
    TraceFrame framesLater(std::size_t count) const
    {
        const std::size_t now = trace().size();
        return awaitTrace([&](const auto& frames) { return frames.size() >= now + count; }).back();
    }
    TraceFrame awaitPaused(bool state) const
    {
        return awaitTrace([&](const auto& frames) { return !frames.empty() && isPaused(frames.back()) == state; }).back();
    }

    // The game traced at fixed steps, duringRun acting on it; ended by SIGTERM when stop says so.
    ProcessResult play(std::vector<std::string> args, std::function<void()> duringRun, bool stop = true)
    {
        ProcessSpec launch;
        launch.program = MURK_GAME_BINARY;
        launch.args = std::move(args);
        launch.args.insert(launch.args.end(), {"--trace", "trace.jsonl", "--fixed-dt", "0.01", "--frames", "100000"});
        launch.workingDirectory = dir.path().string();
        launch.env = softwareGlEnv();
        launch.env["DISPLAY"] = display.name();
        launch.timeoutSeconds = 180.0;
        launch.whileRunning = [this, duringRun, stop](int pid) {
            awaitTrace([](const auto& frames) { return frames.size() > 10; });
            focusGame();
            duringRun();
            if (stop)
                kill(pid, SIGTERM);
        };
        return runProcess(launch);
    }

    // How far the view turns (degrees of yaw) for one move of the mouse.
    double turnFor(int pixels) const
    {
        const double before = framesLater(3).number("yaw").value();
        xdotool({"mousemove_relative", "--", std::to_string(pixels), "0"});
        return framesLater(15).number("yaw").value() - before;
    }

    // Jumps with the key: how high the player rises over the next frames.
    double riseFor(const std::string& key) const
    {
        const std::size_t from = trace().size();
        const double standing = framesLater(2).triple("player").at(1);
        xdotool({"keydown", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        xdotool({"keyup", key});
        framesLater(60);
        double highest = standing;
        const auto frames = trace();
        for (std::size_t i = from; i < frames.size(); ++i)
            highest = std::max(highest, frames[i].triple("player").at(1));
        return highest - standing;
    }
};

TEST_F(MenuGame, SensitivityRebindingRestartAndTheMenuOnScreen)
{
    dir.writeFile("player.ini", "; my own settings, by hand\n[input]\n; quick hands\nsensitivity = 0.1   ; once 0.3\n"
                                "raw_mouse = false\n\n[audio]\nmute = true\n");
    double slow = 0.0;
    double fast = 0.0;
    double spaceRise = 0.0;
    double jRise = 0.0;
    std::uint64_t gameBefore = 0;
    const auto r = play({"--settings", "player.ini", "--screenshot", "menu.png"}, [&] {
        step = "turning";
        turnFor(40); // the cursor's first move only places it
        slow = turnFor(40);
        step = "sensitivity";
        // Options, sensitivity up twice, back out twice: resumed.
        keys({"p"});
        awaitPaused(true);
        keys({"Down", "Return", "Right", "Right", "Escape", "Escape"});
        awaitPaused(false);
        turnFor(40); // captured again: the first move only places the cursor
        fast = turnFor(40);

        step = "rebinding";
        // Options, key bindings (above Back at the end), jump (the fifth), J; out three times.
        keys({"p", "Down", "Return", "Up", "Up", "Return", "Down", "Down", "Down", "Down", "Return", "j", "Escape",
              "Escape", "Escape"});
        awaitPaused(false);
        spaceRise = riseFor("space");
        jRise = riseFor("j");

        step = "restart";
        gameBefore = std::uint64_t(trace().back().number("game").value());
        keys({"p", "Down", "Down", "Return"});
        awaitTrace([&](const auto& frames) { return frames.back().number("game").value() > double(gameBefore); });

        step = "menu at the end";
        keys({"p"});
        awaitPaused(true);
        framesLater(3);
    });
    ASSERT_EQ(r.exitCode, 0) << r.output;

    ASSERT_GT(slow, 1.0) << "the mouse did not turn the view\n" << r.output;
    EXPECT_NEAR(fast / slow, 2.0, 0.1) << slow << " then " << fast << " degrees";
    EXPECT_LT(spaceRise, 0.05) << "Space still jumps";
    EXPECT_GT(jRise, 0.3) << "J does not jump";

    // The new game after Restart: the next one, with every life and a fresh countdown.
    const auto frames = trace();
    const auto restarted = std::find_if(frames.begin(), frames.end(), [&](const TraceFrame& f) {
        return f.number("game").value() == double(gameBefore + 1);
    });
    ASSERT_NE(restarted, frames.end());
    EXPECT_EQ(restarted->number("lives").value(), 3.0);
    EXPECT_EQ(restarted->number("elapsedSeconds").value(), 0.0);

    // The player's file: the changed values in place, everything they wrote kept.
    EXPECT_EQ(fileText(dir.file("player.ini")),
              "; my own settings, by hand\n[input]\n; quick hands\nsensitivity = 0.2   ; once 0.3\n"
              "raw_mouse = false\n; Key that jumps.\njump = J\n\n[audio]\nmute = true\n");

    // The last frame has the menu open: its first item's row is lit, warmer than the rows under it.
    const Image picture = readPng(dir.file("menu.png").string());
    ASSERT_TRUE(picture.valid());
    const Tint selected = tintOf(picture, 42, 48);
    const Tint others = tintOf(picture, 52, 70);
    EXPECT_GT(selected.red - selected.blue, 15.0);
    EXPECT_GT(selected.red, others.red + 30.0);
}

// A settings file that cannot be written (a folder in its place): one line on the HUD and the
// output, the game plays on, and Quit, clicked, ends it without an error.
TEST_F(MenuGame, UnwritableSettingsGiveOneLineAndQuitEndsTheGame)
{
    fs::create_directories(dir.file("settings-folder"));
    std::size_t framesAfterResume = 0;
    const auto r = play({"--settings", "settings-folder", "--screenshot", "last.png"}, [&] {
        keys({"p", "Down", "Return", "Right", "Escape", "Escape"});
        awaitPaused(false);
        const std::size_t resumed = trace().size();
        framesAfterResume = std::size_t(framesLater(20).number("frame").value()) - resumed;
        // Quit by the mouse: its row is the fifth, at 369 of the HUD's 600 from the bottom.
        keys({"p"});
        awaitPaused(true);
        framesLater(3); // the cursor shown, where it rests is read
        xdotool({"mousemove", "--window", gameWindow(), "40", std::to_string(200 - 369 * 200 / 600)});
        framesLater(2);
        xdotool({"click", "1"});
    }, false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(framesAfterResume, 19u);
    std::size_t lines = 0;
    for (std::size_t at = r.output.find("Settings not saved to 'settings-folder'"); at != std::string::npos;
         at = r.output.find("Settings not saved", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.output;
    // The caption band over the countdown holds the line's white text.
    const Image picture = readPng(dir.file("last.png").string());
    ASSERT_TRUE(picture.valid());
    EXPECT_GT(tintOf(picture, picture.height - 22, picture.height - 16).red, 25.0);
}

} // namespace menu_game
