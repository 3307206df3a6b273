// Outputs held for a run: what would block is refused at once, a second holder of one file is
// refused without costing the first a byte, and a whole write says whether it reached the file.
#include "core/CheckedFile.h"
#include "core/OutputFile.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("murk-output-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(OutputFileTest, WhatWouldBlockIsRefusedAtOnceEvenWithAReader)
{
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    testsupport::makeSocketFile(path("socket"));
    fs::create_directory(dir / "folder");
    // A reader that never reads: opening the FIFO for writing would succeed, and the writes wait.
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"fifo", "is a FIFO"}, {"socket", "is a socket"}, {"folder", "is a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::outputFileProblem(path(c.name)), c.why);
        const core::OutputFile file(path(c.name));
        EXPECT_FALSE(file.isOpen());
        EXPECT_NE(file.error(), "");
    }
    ::close(reader);
    EXPECT_EQ(core::outputFileProblem(path("not-yet")), "");
    EXPECT_EQ(core::outputFileProblem("/dev/null"), "");
}

TEST_F(OutputFileTest, ASecondHolderIsRefusedAndTheFirstLosesNothing)
{
    std::ofstream(path("trace")) << "an older run\n";
    core::OutputFile first(path("trace"));
    ASSERT_TRUE(first.isOpen()) << first.error();
    EXPECT_EQ(first.write("one\n"), "");
    {
        const core::OutputFile second(path("trace"));
        EXPECT_FALSE(second.isOpen());
        EXPECT_EQ(second.error(), "another murkhollow is writing it");
    }
    EXPECT_EQ(first.write("two\n"), "");
    EXPECT_EQ(first.close(), "");
    EXPECT_EQ(core::readRegularFile(path("trace")).bytes, "one\ntwo\n");

    // Let go, it is anyone's, and emptied for the next run.
    core::OutputFile third(path("trace"));
    ASSERT_TRUE(third.isOpen()) << third.error();
    EXPECT_EQ(core::readRegularFile(path("trace")).bytes, "");

    // A device is every program's: never locked.
    const core::OutputFile sink1("/dev/null");
    const core::OutputFile sink2("/dev/null");
    EXPECT_TRUE(sink1.isOpen() && sink2.isOpen()) << sink1.error() << sink2.error();
}

TEST_F(OutputFileTest, AWholeFileIsWrittenOrSaysWhy)
{
    EXPECT_EQ(core::writeWholeFile(path("out.bin"), "hello"), "");
    EXPECT_EQ(core::readRegularFile(path("out.bin")).bytes, "hello");
    EXPECT_NE(core::writeWholeFile("/dev/full", "hello"), "");
    EXPECT_NE(core::writeWholeFile(path("no/such/folder/out.bin"), "hello"), "");
    EXPECT_EQ(core::writeWholeFile(dir.string(), "hello"), "is a folder");
}

} // namespace
