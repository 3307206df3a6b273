// Pause in the real binary: P, or the window losing the focus, stops the game's clock and world
// while frames go on being drawn; getting the focus back does not resume, P does. Real keys and
// focus changes come from xdotool on the game's own display.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

constexpr const char* Xdotool = "/usr/bin/xdotool";

bool paused(const TraceFrame& frame) { return frame.flag("paused").value_or(false); }

std::size_t firstWhere(const std::vector<TraceFrame>& frames, const std::function<bool(const TraceFrame&)>& is,
                       std::size_t from = 0)
{
    for (std::size_t i = from; i < frames.size(); ++i)
        if (is(frames[i]))
            return i;
    return frames.size();
}

// How many frames the trace holds after the first pause ended (0 while none has).
std::size_t framesAfterPause(const std::vector<TraceFrame>& frames)
{
    const std::size_t from = firstWhere(frames, paused);
    const std::size_t to = firstWhere(frames, [](const TraceFrame& f) { return !paused(f); }, from);
    return from < frames.size() ? frames.size() - to : 0;
}

class Pause : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(160, 100)};
    GameDisplay display;

    void SetUp() override
    {
        if (display.name().empty())
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        ASSERT_TRUE(fs::exists(Xdotool)) << "xdotool is missing (scripts/common.sh installs it)";
    }

    // xdotool on the game's display; its output.
    std::string xdotool(std::vector<std::string> args) const
    {
        ProcessSpec x;
        x.program = Xdotool;
        x.args = std::move(args);
        x.env["DISPLAY"] = display.name();
        x.timeoutSeconds = 20.0;
        return runProcess(x).output;
    }

    std::string gameWindow() const
    {
        std::istringstream ids(xdotool({"search", "--name", "^Murkhollow"}));
        std::string id;
        ids >> id;
        return id;
    }

    std::vector<TraceFrame> trace() const { return readTrace(dir.file("trace.jsonl").string()); }

    // Polls the trace, for up to two minutes, until done(frames) holds.
    bool awaitTrace(const std::function<bool(const std::vector<TraceFrame>&)>& done) const
    {
        for (int i = 0; i < 1200; ++i) {
            if (done(trace()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The game on this test's display, tracing, with duringRun acting on it meanwhile; it is
    // ended by SIGTERM (as Escape would) once duringRun returns.
    ProcessResult play(std::vector<std::string> args, std::function<void()> duringRun)
    {
        ProcessSpec launch;
        launch.program = MURK_GAME_BINARY;
        launch.args = std::move(args);
        launch.args.insert(launch.args.end(), {"--trace", "trace.jsonl"});
        launch.workingDirectory = dir.path().string();
        launch.env = gameEnv(dir);
        launch.env["DISPLAY"] = display.name();
        launch.timeoutSeconds = 300.0;
        launch.whileRunning = [duringRun](int pid) {
            duringRun();
            kill(pid, SIGTERM);
        };
        return runProcess(launch);
    }
};

// The player stands still until a ghost touches them; P comes right after the touch, while
// they are invincible, and stays on for ten seconds of real time. Over every paused frame
// nothing in the trace moves; afterwards the invincibility lasts its three seconds of
// unpaused frames and the countdown goes on.
TEST_F(Pause, TenSecondsPausedMidGameMoveNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer checks the pause's code; ten seconds of real time are the ordinary build's.
    const auto pauseLength = std::chrono::seconds(2);
#else
    const auto pauseLength = std::chrono::seconds(10);
#endif
    const std::vector<std::string> args{"--frames", "100000", "--fixed-dt", "0.1"};
    const auto invincible = [](const TraceFrame& f) { return f.flag("invincible").value_or(false); };
    // Fixed frame times make the touch come at the same frame on every run: find it first.
    const auto probe = play(args, [&] {
        awaitTrace([&](const auto& frames) { return firstWhere(frames, invincible) < frames.size(); });
    });
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    const std::size_t hit = firstWhere(trace(), invincible);
    ASSERT_LT(hit, trace().size()) << "no ghost reached the player";

    dir.writeFile("input.txt", std::to_string(hit + 1) + " down P\n" + std::to_string(hit + 2) + " up P\n");
    std::vector<std::string> withPause = args;
    withPause.insert(withPause.end(), {"--input", "input.txt"});
    double pausedSeconds = 0.0;
    const auto r = play(withPause, [&] {
        if (!awaitTrace([](const auto& frames) { return !frames.empty() && paused(frames.back()); }))
            return;
        const auto since = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(pauseLength);
        xdotool({"windowfocus", "--sync", gameWindow()});
        xdotool({"key", "p"});
        pausedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
        awaitTrace([](const auto& frames) { return framesAfterPause(frames) > 60; });
    });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(pausedSeconds, std::chrono::duration<double>(pauseLength).count());

    const auto frames = trace();
    const std::size_t from = firstWhere(frames, paused);
    ASSERT_EQ(from, hit + 2) << "P paused at its release";
    std::size_t to = from;
    while (to < frames.size() && paused(frames[to]))
        ++to;
    ASSERT_LT(to + 40, frames.size()) << "the game did not go on after P";
    EXPECT_GT(to - from, 2u * static_cast<std::size_t>(pauseLength.count())) << "frames are drawn while paused";
    EXPECT_GT(frames[from].count("\"name\":\"ghost\""), 0);
    EXPECT_TRUE(invincible(frames[from]));
    for (std::size_t i = from; i < to; ++i)
        ASSERT_EQ(frames[i].state(), frames[from].state()) << "frame " << i << " moved while paused";

    // P goes on from the same game time, and the invincibility lasts its three seconds of it.
    const double timeAtPause = frames[from].number("time").value();
    EXPECT_EQ(frames[to].number("time").value(), timeAtPause);
    EXPECT_NEAR(frames[to + 1].number("time").value(), timeAtPause + 0.1, 1e-6) << "the clock caught up";
    EXPECT_TRUE(invincible(frames[to])) << "the invincibility ran out while paused";
    const std::size_t ended = firstWhere(frames, [&](const TraceFrame& f) { return !invincible(f); }, hit);
    ASSERT_LT(ended, frames.size()) << "the invincibility never ended";
    const double lasted = frames[ended].number("time").value() - frames[hit].number("time").value();
    EXPECT_NEAR(lasted, 3.0, 0.15);
    EXPECT_GT(frames.back().number("time").value(), timeAtPause + 3.0) << "the clock goes on after P";
}

// In real time: losing the focus pauses, the clock reads the same for seconds, the focus
// coming back leaves it paused, and P goes on from the same time without a jump.
TEST_F(Pause, LosingTheFocusPausesUntilP)
{
    std::string rootWindow;
    {
        std::istringstream ids(xdotool({"search", "--maxdepth", "0", ""}));
        ids >> rootWindow;
    }
    ASSERT_FALSE(rootWindow.empty());
    const auto r = play({"--frames", "100000"}, [&] {
        if (!awaitTrace([](const auto& frames) { return frames.size() > 20; }))
            return;
        const std::string game = gameWindow();
        xdotool({"windowfocus", "--sync", game});
        // The root window takes the focus: the game's window loses it.
        xdotool({"windowfocus", rootWindow});
        awaitTrace([](const auto& frames) { return !frames.empty() && paused(frames.back()); });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        xdotool({"windowfocus", "--sync", game});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        xdotool({"key", "p"});
        awaitTrace([](const auto& frames) { return framesAfterPause(frames) > 5; });
    });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto frames = trace();
    const std::size_t from = firstWhere(frames, paused);
    ASSERT_LT(from, frames.size()) << "losing the focus did not pause";
    std::size_t to = from;
    while (to < frames.size() && paused(frames[to]))
        ++to;
    ASSERT_LT(to + 1, frames.size()) << "P did not go on";
    EXPECT_GT(to - from, 5u);
    const double frozen = frames[from].number("time").value();
    EXPECT_EQ(frames[to - 1].number("time").value(), frozen) << "the clock moved while paused";
    const double after = frames[to + 1].number("time").value();
    EXPECT_GE(after, frozen);
    EXPECT_LT(after, frozen + 1.0) << "the clock caught up on three paused seconds";
}

} // namespace
