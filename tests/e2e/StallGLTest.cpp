// A game stopped in the middle of a run (SIGSTOP, then SIGCONT: a closed lid, a debugger, a
// machine swapping) goes on as if the stall had been one frame of the longest length a frame
// counts for: the game clock, the countdown and the ghosts move no further in that frame than
// in any frame of that length, and the rest of the stall is a pause.
#include "app/FrameTimer.h"
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/SanitizerBuild.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

struct Ghost {
    std::vector<double> position;
    double speed = 0.0;
};

// The ghosts of a trace line, in the order the game lists them (a new one comes last).
std::vector<Ghost> ghostsOf(const TraceFrame& frame)
{
    std::vector<Ghost> ghosts;
    const std::string marker = "{\"name\":\"ghost\",";
    for (auto at = frame.line.find(marker); at != std::string::npos; at = frame.line.find(marker, at + 1)) {
        const TraceFrame object{frame.line.substr(at, frame.line.find('}', at) - at + 1)};
        ghosts.push_back({object.triple("pos"), object.number("speed").value_or(0.0)});
    }
    return ghosts;
}

// The trace's whole lines so far, the last one parsed.
std::vector<TraceFrame> wholeLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
    std::vector<TraceFrame> frames;
    for (std::string line; std::getline(lines, line);)
        frames.push_back({line});
    return frames;
}

template <class Ready>
bool awaitTrace(const fs::path& path, Ready ready)
{
    for (int i = 0; i < 600; ++i) {
        if (ready(wholeLines(path)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(Stall, AStoppedGameGoesOnAsIfTheStallWereOneLongestFrame)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "timing is the ordinary build's; the clock's stall runs in the core tests";
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    constexpr double Scale = 5.0; // a ghost every two seconds of real time
    // A ghost moves to where its last update aimed it at the next physics step; at this size a
    // software-drawn frame is longer than a step, so the frame after the stall shows the aim.
    GameDir dir(smallWindowSettings(320, 200));
    const fs::path tracePath = dir.file("trace.jsonl");
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = {"--frames", "1000000", "--time-scale", "5", "--trace", "trace.jsonl"};
    launch.workingDirectory = dir.path().string();
    launch.env = gameEnv(dir);
    launch.timeoutSeconds = 120.0;
    bool stalled = false;
    launch.whileRunning = [&](int pid) {
        std::size_t before = 0;
        const bool ghostOut = awaitTrace(tracePath, [&](const std::vector<TraceFrame>& t) {
            before = t.size();
            return !t.empty() && t.back().number("ghostsSpawned").value_or(0) >= 1;
        });
        if (ghostOut) {
            kill(pid, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            kill(pid, SIGCONT);
            stalled = true;
            awaitTrace(tracePath, [&](const std::vector<TraceFrame>& t) { return t.size() >= before + 20; });
        }
        kill(pid, SIGTERM);
    };
    const ProcessResult r = runOnGameDisplay(launch);
    ASSERT_FALSE(r.timedOut) << r.output;
    ASSERT_TRUE(stalled) << "no ghost came out:\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;

    const auto trace = readTrace(tracePath.string());
    ASSERT_GT(trace.size(), 20u);
    double longestStep = 0.0;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const double step = trace[i].number("time").value() - trace[i - 1].number("time").value();
        longestStep = std::max(longestStep, step);
        // The clock runs on from the game's last step for at most the longest frame, plus the
        // real moment between the frame's mark and its trace line (under AddressSanitizer a few
        // tenths of a millisecond, five times that in game time); the old stall was seconds.
        EXPECT_LE(step, LongestFrameSeconds * Scale + 0.01);
        EXPECT_LE(trace[i].number("elapsedSeconds").value() - trace[i - 1].number("elapsedSeconds").value(),
                  std::ceil(LongestFrameSeconds * Scale));
        if (trace[i].number("game") != trace[i - 1].number("game"))
            continue;
        const auto before = ghostsOf(trace[i - 1]);
        const auto after = ghostsOf(trace[i]);
        for (std::size_t g = 0; g < std::min(before.size(), after.size()); ++g) {
            const double moved = std::hypot(after[g].position[0] - before[g].position[0],
                                            after[g].position[1] - before[g].position[1],
                                            after[g].position[2] - before[g].position[2]);
            EXPECT_LE(moved, after[g].speed * LongestFrameSeconds + 0.001) << "ghost " << g;
        }
    }
    // The stall itself: one frame took the whole of the longest frame's time.
    EXPECT_GE(longestStep, LongestFrameSeconds * Scale - 0.01);
}

} // namespace
