// The files a run writes, where a table row cannot reach: the player's settings on a full disk
// and written by two at once, a trace and a recording that a second game names, and a stop
// signal while the game waits to write its trace. Nothing the player owns is cut or lost,
// nothing is written by two games, and nothing hangs.
#include "support/GameDir.h"
#include "support/GameDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int errorLineCount(const std::string& output)
{
    int n = output.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    for (std::size_t at = output.find("\nERROR: "); at != std::string::npos; at = output.find("\nERROR: ", at + 1))
        ++n;
    return n;
}

// --write-settings alone opens no window: it needs no display of its own.
ProcessResult writeSettings(const GameDir& dir, const std::string& file)
{
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = {"--settings", file, "--write-settings"};
    launch.workingDirectory = dir.path().string();
    launch.env = gameEnv(dir);
    launch.timeoutSeconds = 60.0;
    return runProcess(launch);
}

// A game that would run for hours unless stopped, tracing every frame.
ProcessSpec endlessGame(const GameDir& dir, std::vector<std::string> outputs)
{
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = {"--frames", "1000000", "--fixed-dt", "0.016"};
    launch.args.insert(launch.args.end(), outputs.begin(), outputs.end());
    launch.workingDirectory = dir.path().string();
    launch.env = gameEnv(dir);
    launch.timeoutSeconds = 120.0;
    return launch;
}

// Waits, for up to a minute, until the trace holds at least lines whole lines.
bool awaitLinesOf(const fs::path& trace, int lines)
{
    for (int i = 0; i < 600; ++i) {
        const std::string text = fileBytes(trace);
        if (std::count(text.begin(), text.end(), '\n') >= lines)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class OutputFiles : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

// A tmpfs of a few pages mounted for one test, gone with it.
class SmallDisk {
public:
    explicit SmallDisk(fs::path folder) : folder_(std::move(folder))
    {
        fs::create_directories(folder_);
        if (::mount("murk-small-disk", folder_.c_str(), "tmpfs", 0, "size=8k") == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Takes every byte still free.
    void fill() const
    {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string page(4096, 'x');
        for (int i = 0; i < 16 && filler; ++i)
            filler.write(page.data(), static_cast<std::streamsize>(page.size())).flush();
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(OutputFiles, AFullDiskLeavesThePlayersSettingsWholeAndTheRunFails)
{
    GameDir dir(smallWindowSettings(160, 100));
    const SmallDisk disk(dir.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "a full disk is a small tmpfs, which cannot be mounted here: " << disk.why();
    // One page of the player's own settings; written out with every key it needs two.
    std::string own = "[camera]\nfov = 60\n";
    while (own.size() < 3900)
        own += "; a note of the player's, kept with the settings file, that no writer may cut\n";
    const fs::path file = dir.file("disk/settings.ini");
    dir.writeFile("disk/settings.ini", own);
    disk.fill();

    const ProcessResult r = writeSettings(dir, file.string());
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("ERROR: Failed to write settings '" + file.string() + "': No space left on device"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(errorLineCount(r.output), 1) << r.output;
    EXPECT_EQ(fileBytes(file), own);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.file("disk")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "settings.ini"})) << "a temporary file was left behind";
}

// Two writers at once: the second waits its turn and reads what the first wrote, so both end
// with the player's own value and every key (or one says it could not wait, and leaves the
// file to the other). Written in place, one read the file while the other had emptied it and
// put the game's values back, here in one round of five.
TEST_F(OutputFiles, TwoSettingsWritersAtOnceKeepThePlayersValues)
{
    GameDir dir(smallWindowSettings(160, 100));
    const std::string own = "[camera]\nfov = 75\n";
    const std::string file = dir.file("own.ini").string();
    dir.writeFile("own.ini", own);
    ASSERT_EQ(writeSettings(dir, file).exitCode, 0);
    const std::string expected = fileBytes(file);
    ASSERT_NE(expected.find("\nfov = 75\n"), std::string::npos) << expected;

    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        dir.writeFile("own.ini", own);
        auto first = std::async(std::launch::async, [&] { return writeSettings(dir, file); });
        const ProcessResult second = writeSettings(dir, file);
        for (const ProcessResult& r : {first.get(), second}) {
            ASSERT_FALSE(r.timedOut) << r.output;
            EXPECT_TRUE((r.exitCode == 0 && r.output == "Settings written to '" + file + "'\n")
                        || (r.exitCode == 1 && r.output.find("another murkhollow is writing it") != std::string::npos))
                << r.exitCode << ": " << r.output;
        }
        ASSERT_EQ(fileBytes(file), expected);
    }
}

// While the first game plays, a second naming its trace or its recording is refused, and the
// first one's files go on from where they were, a whole line at a time.
TEST_F(OutputFiles, ASecondGameCannotWriteTheTraceOrTheRecordingOfTheFirst)
{
    GameDir dir(smallWindowSettings(160, 100));
    ProcessSpec first = endlessGame(dir, {"--trace", "trace.jsonl", "--record", "game.rec"});
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"--trace", "ERROR: Failed to open trace file 'trace.jsonl': another murkhollow is writing it"},
        {"--record", "ERROR: Failed to write recording 'game.rec': another murkhollow is writing it"}};
    std::vector<ProcessResult> seconds;
    first.whileRunning = [&](int pid) {
        if (awaitLinesOf(dir.file("trace.jsonl"), 3)) {
            for (const auto& [option, line] : outputs)
                seconds.push_back(runGame(dir, {"--frames", "5", "--fixed-dt", "0.016", option,
                                                option == "--trace" ? "trace.jsonl" : "game.rec"},
                                          {}, 120.0));
        }
        kill(pid, SIGTERM);
    };
    const ProcessResult r = runOnGameDisplay(first);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(seconds.size(), outputs.size()) << "the first game wrote no trace:\n" << r.output;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(seconds[i].exitCode, 1) << seconds[i].output;
        EXPECT_NE(seconds[i].output.find(outputs[i].second), std::string::npos) << seconds[i].output;
        EXPECT_EQ(errorLineCount(seconds[i].output), 1) << seconds[i].output;
    }
    // Every frame once, in order, each on a line of its own.
    std::istringstream trace(fileBytes(dir.file("trace.jsonl")));
    int frame = 0;
    for (std::string line; std::getline(trace, line); ++frame)
        ASSERT_EQ(line.rfind("{\"frame\":" + std::to_string(frame) + ",", 0), 0u) << line.substr(0, 80);
    EXPECT_GT(frame, 3);
    EXPECT_FALSE(fileBytes(dir.file("game.rec")).empty());
}

// Whether a process's main thread waits to write: in write(), or in a poll() of one descriptor
// without a time limit (the kernel shows the system call's number and arguments).
bool waitingToWrite(int pid)
{
    std::istringstream call(fileBytes("/proc/" + std::to_string(pid) + "/syscall"));
    std::string number, fds, count, timeout;
    call >> number >> fds >> count >> timeout;
    return number == "1" || (number == "7" && count == "0x1" && timeout.ends_with("ffffffff"));
}

// A terminal nobody reads (a pseudo-terminal's other end held shut) is an output the start
// cannot refuse: a device like /dev/null. Once its buffer is full every write waits; a stop
// signal must end that wait, and the run must say its trace is incomplete.
TEST_F(OutputFiles, AStopSignalEndsAGameWaitingToWriteItsTrace)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        GTEST_SKIP() << "no pseudo-terminal to write to: " << std::strerror(errno);
    const std::string name = ::ptsname(terminal);
    GameDir dir(smallWindowSettings(160, 100));
    ProcessSpec launch = endlessGame(dir, {"--trace", name});
    // A game that does not end is killed at the limit, so a failure costs no more than that.
    launch.timeoutSeconds = 60.0;
    bool waited = false;
    launch.whileRunning = [&](int pid) {
        // Waiting to write: in write() or in a poll() without end, the same for a whole second.
        int sameFor = 0;
        for (int i = 0; i < 500 && sameFor < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sameFor = waitingToWrite(pid) ? sameFor + 1 : 0;
        }
        waited = sameFor >= 20;
        kill(pid, SIGTERM);
    };
    const ProcessResult r = runOnGameDisplay(launch);
    ::close(terminal);
    ASSERT_TRUE(waited) << "the game never waited to write its trace:\n" << r.output;
    ASSERT_FALSE(r.timedOut) << "a stop signal did not end the wait:\n" << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("ERROR: Failed to write trace file '" + name + "': Interrupted system call"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(errorLineCount(r.output), 1) << r.output;
}

} // namespace
