// A game ended from outside in the middle of a run: by SIGINT or SIGTERM (as Escape ends it:
// exit 0, whole outputs) or by losing its display (one line, exit 1); not by a hang-up the
// player asked it to ignore. Never by a signal, never with OpenAL's "device not closed" or an
// assertion.
#include "support/GameDir.h"
#include "support/GameDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits, for up to a minute, until the trace holds at least lines whole lines.
bool awaitTraceLines(const fs::path& trace, int lines)
{
    for (int i = 0; i < 600; ++i) {
        const std::string text = readAll(trace);
        if (std::count(text.begin(), text.end(), '\n') >= lines)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A game that would run for hours unless stopped, tracing every frame.
ProcessSpec longGame(const GameDir& dir)
{
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = {"--frames", "1000000", "--fixed-dt", "0.016", "--trace", "trace.jsonl"};
    launch.workingDirectory = dir.path().string();
    launch.env = softwareGlEnv();
    launch.timeoutSeconds = 120.0;
    return launch;
}

void expectWholeLines(const std::string& trace)
{
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n') << "a half line at the end";
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
}

class StopSignal : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

TEST_P(StopSignal, EndsTheGameAsEscapeDoes)
{
    GameDir dir(smallWindowSettings(160, 100));
    ProcessSpec launch = longGame(dir);
    launch.whileRunning = [&](int pid) {
        if (awaitTraceLines(dir.file("trace.jsonl"), 5))
            kill(pid, GetParam());
    };
    const ProcessResult r = runOnGameDisplay(launch);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("not closed"), std::string::npos) << r.output;
    expectWholeLines(readAll(dir.file("trace.jsonl")));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "Interrupt" : "Terminate"; });

// Started under nohup, the game was meant to outlive its terminal: a hang-up passes it by, as
// it would any other program (a hang-up otherwise ends the game as SIGTERM does, see
// Replay.ARecordingStoppedFromOutsideKeepsEveryFramePlayed).
TEST(HangUp, PassesByAGameStartedUnderNohup)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir dir(smallWindowSettings(160, 100));
    ProcessSpec launch = longGame(dir);
    launch.args = {MURK_GAME_BINARY, "--frames", "200", "--fixed-dt", "0.016", "--trace", "trace.jsonl"};
    launch.program = "/usr/bin/nohup";
    launch.whileRunning = [&](int pid) {
        if (awaitTraceLines(dir.file("trace.jsonl"), 5))
            kill(pid, SIGHUP);
    };
    const ProcessResult r = runOnGameDisplay(launch);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = readAll(dir.file("trace.jsonl"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 200) << "the game stopped at the hang-up";
}

// An X server of the test's own, so it can be killed under a running game.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateXServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& name() const { return name_; }
    void signal(int number) const { ::kill(pid_, number); }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(DisplayLoss, KillingTheServerMidGameEndsItWithOneLineEveryTime)
{
#if defined(__SANITIZE_ADDRESS__)
    // Each way of breaking the connection, at two moments, is enough for the sanitizer to see
    // the shutdown's memory; the ordinary build tries ten moments.
    constexpr int Runs = 4;
#else
    constexpr int Runs = 10;
#endif
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const PrivateXServer server;
        if (server.name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        GameDir dir(smallWindowSettings(160, 100));
        ProcessSpec launch = longGame(dir);
        launch.env["DISPLAY"] = server.name();
        // A server that dies at once and one that is told to stop break the connection differently.
        launch.whileRunning = [&](int) {
            if (awaitTraceLines(dir.file("trace.jsonl"), 3 + run))
                server.signal(run % 2 == 0 ? SIGKILL : SIGTERM);
        };
        const ProcessResult r = runProcess(launch);
        ASSERT_FALSE(r.timedOut) << r.output;
        EXPECT_EQ(r.signal, 0) << r.output;
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("ERROR: Lost the connection to the display; the game ends\n"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("not closed"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Assertion"), std::string::npos) << r.output;
        expectWholeLines(readAll(dir.file("trace.jsonl")));
    }
}

} // namespace
