// A run is the same game every time: a script replayed on a busy machine gives the same
// trace, and a recorded game replays to the trace it had.
#include "support/GameDir.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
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

    // The trace without what wall-clock time decides (resident memory).
    std::string traceWithoutWallClock(const std::string& name) const
    {
        std::ifstream in(dir.file(name));
        std::stringstream s;
        s << in.rdbuf();
        std::string trace = s.str();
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
    dir.writeFile("input.txt", BusyScript);
#if defined(__SANITIZE_ADDRESS__)
    // Sameness is checked in the ordinary build; the sanitizer needs this game's code run once.
    const bool compareTwoRuns = false;
#else
    const bool compareTwoRuns = true;
#endif
    // Both cores kept busy by this process while the games run.
    std::atomic<bool> busy{compareTwoRuns};
    std::vector<std::thread> load;
    for (int i = 0; i < 2 && compareTwoRuns; ++i)
        load.emplace_back([&] {
            volatile unsigned long x = 0;
            while (busy.load(std::memory_order_relaxed))
                x = x + 1;
        });
    std::vector<std::string> traces;
    for (const char* name : {"first.jsonl", "second.jsonl"}) {
        if (!compareTwoRuns && !traces.empty())
            break;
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
    if (compareTwoRuns) {
        EXPECT_TRUE(traces[0] == traces[1]) << "the two runs went different ways";
    }
}

TEST_F(Replay, ARecordedGameReplaysToTheSameTrace)
{
    // Recorded in real time, so every frame has its own length; the script stands in for the
    // player (scripted keys go through the same callbacks the recording listens to).
    dir.writeFile("input.txt", BusyScript);
    const auto recorded = runGame(dir, {"--frames", "160", "--time-scale", "40", "--input", "input.txt", "--record",
                                        "game.txt", "--trace", "recorded.jsonl"},
                                  {}, 600.0);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const auto replayed =
        runGame(dir, {"--time-scale", "40", "--replay", "game.txt", "--trace", "replayed.jsonl"}, {}, 600.0);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const std::string recordedTrace = traceWithoutWallClock("recorded.jsonl");
    EXPECT_EQ(readTrace(dir.file("replayed.jsonl").string()).size(), 160u);
    EXPECT_TRUE(recordedTrace == traceWithoutWallClock("replayed.jsonl")) << "the replay went another way";
    EXPECT_EQ(countLines(recorded.output, "Jumping"), countLines(replayed.output, "Jumping"));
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
