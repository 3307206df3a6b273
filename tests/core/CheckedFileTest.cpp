// Reading and writing files with every step checked: what is not a regular file of a sane
// size is refused before anything blocks or fills memory; a write that does not reach the file
// whole says so.
#include "core/CheckedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CheckedFile : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("murk-checked-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CheckedFile, ReadsARegularFileWhole)
{
    std::ofstream(path("a.txt"), std::ios::binary) << std::string("a\0b", 3);
    const core::FileRead r = core::readRegularFile(path("a.txt"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, std::string("a\0b", 3));
    EXPECT_EQ(core::regularFileProblem(path("a.txt")), "");
}

TEST_F(CheckedFile, RefusesWhatIsNoRegularFileAtOnce)
{
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    for (const std::string& p : {path("fifo"), path("folder"), std::string("/dev/zero"), path("missing")}) {
        const core::FileRead r = core::readRegularFile(p); // a FIFO nobody writes to must not block
        EXPECT_FALSE(r.ok()) << p;
        EXPECT_TRUE(r.bytes.empty()) << p;
        EXPECT_NE(core::regularFileProblem(p), "") << p;
    }
}

TEST_F(CheckedFile, RefusesAFileOverTheCapByItsSize)
{
    // Sparse: a gigabyte that costs no disk, refused by its size before a byte is read.
    { std::ofstream(path("big")); }
    fs::resize_file(path("big"), 1ull << 30);
    const core::FileRead r = core::readRegularFile(path("big"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
    EXPECT_NE(core::regularFileProblem(path("big")), "");

    std::ofstream(path("small")) << "12345";
    EXPECT_TRUE(core::readRegularFile(path("small"), 5).ok());
    EXPECT_FALSE(core::readRegularFile(path("small"), 4).ok());
}

TEST_F(CheckedFile, WritesWholeOrSaysWhy)
{
    EXPECT_EQ(core::writeWholeFile(path("out.bin"), "hello"), "");
    EXPECT_EQ(core::readRegularFile(path("out.bin")).bytes, "hello");
    EXPECT_NE(core::writeWholeFile("/dev/full", "hello"), "");
    EXPECT_NE(core::writeWholeFile(path("no/such/folder/out.bin"), "hello"), "");
    EXPECT_NE(core::writeWholeFile(dir.string(), "hello"), ""); // a folder
}

} // namespace
