// Files the player owns, rewritten whole or not at all, by one writer at a time.
#include "core/FileReplacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileReplacementTest : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("murk-replace-" + std::to_string(::getpid()));
    fs::path file = dir / "settings.ini";
    void SetUp() override
    {
        fs::create_directories(dir);
        std::ofstream(file) << "fov = 60\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& path) const { return core::readRegularFile(path.string()).bytes; }
    // What the folder holds besides the file itself: nothing, once a writer is done.
    std::vector<std::string> leftBeside() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "settings.ini" && entry.path().filename() != "link.ini")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(FileReplacementTest, ReplacesTheFileWholeKeepingItsPermissionsAndLinks)
{
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(file, dir / "link.ini");
    {
        core::FileReplacement replacement((dir / "link.ini").string());
        ASSERT_EQ(replacement.error(), "");
        EXPECT_EQ(replacement.current(1 << 20).bytes, "fov = 60\n");
        EXPECT_EQ(replacement.replace("fov = 75\nnear = 0.1\n"), "");
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(read(file), "fov = 75\nnear = 0.1\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(leftBeside().empty());

    // A file that is not there yet reads as empty, and nothing is left when nothing is written.
    {
        core::FileReplacement unused((dir / "new.ini").string());
        EXPECT_TRUE(unused.current(1 << 20).ok());
        EXPECT_EQ(unused.current(1 << 20).bytes, "");
    }
    EXPECT_TRUE(leftBeside().empty());
}

// The file's size limit stands in for a full disk: the new bytes cannot all be written.
TEST_F(FileReplacementTest, AWriteThatFailsLeavesTheOldFileWholeAndNothingBeside)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{4096, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    core::FileReplacement replacement(file.string());
    const std::string why = replacement.replace(std::string(10000, ';') + "\nfov = 75\n");
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &before, nullptr);

    EXPECT_NE(why, "");
    EXPECT_EQ(read(file), "fov = 60\n");
    EXPECT_TRUE(leftBeside().empty());
}

TEST_F(FileReplacementTest, WritersTakeTurnsAndEachReadsWhatTheOneBeforeLeft)
{
    auto first = std::make_unique<core::FileReplacement>(file.string());
    ASSERT_EQ(first->error(), "");

    // One that cannot wait long enough says so.
    const auto start = std::chrono::steady_clock::now();
    const core::FileReplacement impatient(file.string(), 50ms);
    EXPECT_EQ(impatient.error(), "another murkhollow is writing it");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    // One that waits gets its turn once the first is done, and reads the first one's file.
    std::string seen;
    std::thread second([&] {
        core::FileReplacement replacement(file.string());
        seen = replacement.error().empty() ? replacement.current(1 << 20).bytes : replacement.error();
        replacement.replace(seen + "near = 0.1\n");
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(first->replace("fov = 75\n"), "");
    first.reset();
    second.join();
    EXPECT_EQ(seen, "fov = 75\n");
    EXPECT_EQ(read(file), "fov = 75\nnear = 0.1\n");
    EXPECT_TRUE(leftBeside().empty());
}

TEST_F(FileReplacementTest, AWriterThatDiedLeavesNoLockBehind)
{
    std::ofstream(dir / ".settings.ini.writing") << "half of an earlier rewri";
    core::FileReplacement replacement(file.string(), 0ms);
    ASSERT_EQ(replacement.error(), "");
    EXPECT_EQ(replacement.replace("fov = 75\n"), "");
    EXPECT_EQ(read(file), "fov = 75\n");
    EXPECT_TRUE(leftBeside().empty());
}

} // namespace
