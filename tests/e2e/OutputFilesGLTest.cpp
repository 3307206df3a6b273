// The files a run writes, where a table row cannot reach: the player's settings on a full disk
// and written by two at once. Nothing the player owns is cut or lost, and nothing hangs.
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
    launch.env = softwareGlEnv();
    launch.timeoutSeconds = 60.0;
    return runProcess(launch);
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

} // namespace
