// A run is the same game every time: a script replayed on a busy machine gives the same
// trace, and a recorded game replays to the trace it had, whatever the replaying player's own
// settings, and as far as it goes when the recording game was killed.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/SanitizerBuild.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;

class Replay : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(160, 100)};

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir.file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The trace without what wall-clock time decides (resident memory).
    std::string traceWithoutWallClock(const std::string& name) const
    {
        std::string trace = read(name);
        const std::string field = "\"rssKb\":";
        for (std::size_t at = trace.find(field); at != std::string::npos; at = trace.find(field, at)) {
            std::size_t end = at + field.size();
            while (end < trace.size() && trace[end] >= '0' && trace[end] <= '9')
                ++end;
            if (end < trace.size() && trace[end] == ',')
                ++end;
            trace.erase(at, end - at);
        }
        return trace;
    }
};

// Ghosts, a jump, a win and a restart at 40 times the speed: every timer fires within a few
// frames of others, where a late one would show.
const char* const BusyScript = "10 down W\n40 up W\n50 down SPACE\n50 up SPACE\n90 mouse 40 0\n100 down D\n130 up D\n";

TEST_F(Replay, TheSameScriptGivesTheSameTraceOnABusyMachine)
{
    // Sameness is the ordinary build's; the sanitizer runs this script in the recorded game below.
    if (SanitizerBuild)
        GTEST_SKIP() << "sameness is checked in the ordinary build";
    dir.writeFile("input.txt", BusyScript);
    // Both cores kept busy by this process while the games run.
    std::atomic<bool> busy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < 2; ++i)
        load.emplace_back([&] {
            volatile unsigned long x = 0;
            while (busy.load(std::memory_order_relaxed))
                x = x + 1;
        });
    std::vector<std::string> traces;
    for (const char* name : {"first.jsonl", "second.jsonl"}) {
        const auto r = runGame(dir, {"--frames", "220", "--fixed-dt", "0.05", "--time-scale", "40", "--input", "input.txt",
                                     "--trace", name},
                               {}, 600.0);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_NE(r.output.find("Time is up! You survived!"), std::string::npos) << r.output;
        traces.push_back(traceWithoutWallClock(name));
    }
    busy = false;
    for (auto& t : load)
        t.join();
    EXPECT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the two runs went different ways";
}

TEST_F(Replay, ARecordedGameReplaysToTheSameTraceUnderOtherSettings)
{
    // Recorded in real time, so every frame has its own length; the script stands in for the
    // player (scripted keys go through the same callbacks the recording listens to).
    dir.writeFile("input.txt", BusyScript);
    const auto recorded = runGame(dir, {"--frames", "160", "--time-scale", "40", "--input", "input.txt", "--record",
                                        "game.txt", "--trace", "recorded.jsonl"},
                                  {}, 600.0);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    // Whoever watches it plays with settings of their own and without the recorded time scale.
    dir.writeFile("mine.ini", "[window]\nfreeCamera = true\n[input]\nsensitivity = 0.5\ninvert_y = true\njump = J\n");
    const auto replayed =
        runGame(dir, {"--replay", "game.txt", "--settings", "mine.ini", "--trace", "replayed.jsonl"}, {}, 600.0);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("Replaying 'game.txt' with its recorded values: time-scale 40 (not 1), freeCamera "
                                   "false (not true), sensitivity 0.1 (not 0.5), invert_y false (not true), jump SPACE "
                                   "(not J)\n"),
              std::string::npos)
        << replayed.output;
    const std::string recordedTrace = traceWithoutWallClock("recorded.jsonl");
    EXPECT_EQ(readTrace(dir.file("replayed.jsonl").string()).size(), 160u);
    EXPECT_TRUE(recordedTrace == traceWithoutWallClock("replayed.jsonl")) << "the replay went another way";
    EXPECT_EQ(countLines(recorded.output, "Jumping"), countLines(replayed.output, "Jumping"));
}

// Stopped from outside, a recording keeps every frame played, key releases included. A hang-up
// (the terminal closed) ends the game in order: the recording is whole, ends with its end line
// and replays to the same trace. A kill leaves whole lines and no end line: the replay plays
// them and says where the recording was cut.
TEST_F(Replay, ARecordingStoppedFromOutsideKeepsEveryFramePlayed)
{
    dir.writeFile("input.txt", "2 down W\n4 up W\n5 down SPACE\n6 up SPACE\n8 mouse 30 0\n");
    // A suite run under nohup hands the game an ignored hang-up, which it rightly ignores too
    // (HangUp.PassesByAGameStartedUnderNohup).
    struct sigaction hangUp {};
    sigaction(SIGHUP, nullptr, &hangUp);
    for (const int stop : {SIGHUP, SIGKILL}) {
        SCOPED_TRACE(stop == SIGHUP ? "hang-up" : "kill");
        if (stop == SIGHUP && hangUp.sa_handler == SIG_IGN) {
            std::cerr << "this test runs with SIGHUP ignored: the hang-up case is left out\n";
            continue;
        }
        for (const char* earlier : {"game.rec", "recorded.jsonl", "replayed.jsonl"})
            std::filesystem::remove(dir.file(earlier));
        ProcessSpec launch;
        launch.program = MURK_GAME_BINARY;
        launch.args = {"--frames",  "1000000",  "--fixed-dt", "0.016",         "--input",
                       "input.txt", "--record", "game.rec",   "--trace", "recorded.jsonl"};
        launch.workingDirectory = dir.path().string();
        launch.env = gameEnv(dir);
        launch.timeoutSeconds = 120.0;
        launch.whileRunning = [&](int pid) {
            // Past the last scripted event, then stopped while it keeps on playing.
            for (int i = 0; i < 600 && readTrace(dir.file("recorded.jsonl").string()).size() < 12; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(pid, stop);
        };
        const ProcessResult recorded = runOnGameDisplay(launch);
        ASSERT_FALSE(recorded.timedOut) << recorded.output;
        if (stop == SIGHUP) {
            EXPECT_EQ(recorded.signal, 0) << recorded.output;
            EXPECT_EQ(recorded.exitCode, 0) << recorded.output;
        }
        const std::string recording = read("game.rec");
        const std::string trace = traceWithoutWallClock("recorded.jsonl");
        const auto played = std::count(trace.begin(), trace.end(), '\n');
        ASSERT_GE(played, 12) << recorded.output;
        std::istringstream lines(recording);
        long frameLines = 0;
        long lineCount = 0;
        for (std::string line; std::getline(lines, line); ++lineCount)
            frameLines += line.find(" dt ") != std::string::npos;
        // A frame's time is written before its trace line: a kill between the two leaves one more.
        if (stop == SIGHUP)
            EXPECT_EQ(frameLines, played) << recording;
        else
            EXPECT_GE(frameLines, played) << recording;
        EXPECT_NE(recording.find("\n4 up W\n"), std::string::npos) << recording;
        EXPECT_NE(recording.find("\n6 up SPACE\n"), std::string::npos) << recording;
        ASSERT_FALSE(recording.empty());
        EXPECT_EQ(recording.back(), '\n') << "a half line at the end";
        const std::string endLine = std::to_string(frameLines) + " end\n";
        const bool ended = recording.size() >= endLine.size()
                        && recording.compare(recording.size() - endLine.size(), endLine.size(), endLine) == 0;
        EXPECT_EQ(ended, stop == SIGHUP) << recording;

        const auto replayed = runGame(dir, {"--replay", "game.rec", "--trace", "replayed.jsonl"}, {}, 120.0);
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        const std::string cut = "Recording 'game.rec' is cut off at line " + std::to_string(lineCount + 1)
                              + " (it has no end line): replaying the " + std::to_string(frameLines)
                              + " frames before it\n";
        EXPECT_EQ(replayed.output.find(cut) != std::string::npos, stop == SIGKILL) << replayed.output;
        const std::string replayedTrace = traceWithoutWallClock("replayed.jsonl");
        EXPECT_EQ(std::count(replayedTrace.begin(), replayedTrace.end(), '\n'), frameLines);
        EXPECT_TRUE(replayedTrace.compare(0, trace.size(), trace) == 0) << "the replay went another way";
    }
}

TEST_F(Replay, ABrokenRecordingIsRefusedWithOneLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 dt 0\n2 dt 0.016\n", "ERROR: Bad recording 'bad.txt', line 2: '2 dt 0.016' (one frame time a frame, in order, of 0 to 3600 seconds)"},
        {"0 dt 0\n1 dt -1\n", "ERROR: Bad recording 'bad.txt', line 2: '1 dt -1' (one frame time a frame, in order, of 0 to 3600 seconds)"},
        {"0 dt 0\n0 jump W\n", "ERROR: Bad recording 'bad.txt', line 2: '0 jump W' (unknown event)"},
        {"# nothing\n", "ERROR: Bad recording 'bad.txt', no frames in it"},
        {"0 dt 0\n1 dt 0\n3 end\n", "ERROR: Bad recording 'bad.txt', line 3: '3 end' (the end line gives the number of frames before it, 2)"},
        {"recording 4\n0 dt 0\n", "ERROR: Bad recording 'bad.txt', line 1: 'recording 4' (another kind of recording; this game plays 'recording 3' and 'recording 2')"},
    };
    for (const Case& c : cases) {
        dir.writeFile("bad.txt", c.text);
        const auto r = runGame(dir, {"--replay", "bad.txt"}, {}, 120.0);
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.output.find(std::string(c.message) + "\n"), std::string::npos) << r.output;
    }
    const auto missing = runGame(dir, {"--replay", "missing.txt"}, {}, 120.0);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("ERROR: Failed to read recording 'missing.txt': No such file or directory\n"), std::string::npos) << missing.output;
}

} // namespace
