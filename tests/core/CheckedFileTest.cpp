// Reading and writing files with every step checked: what is not a regular file of a sane
// size is refused before anything blocks or fills memory; a write that must wait can be stopped.
#include "core/CheckedFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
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

// A write to a reader that is slow waits for it; one that has to wait when a stop signal comes
// gives up, whatever SA_RESTART says, so a game blocked on its output can still be stopped.
TEST_F(CheckedFile, AWriteThatMustWaitWaitsAndACaughtSignalEndsTheWait)
{
    struct sigaction caught {};
    caught.sa_handler = [](int) {};
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &caught, &before), 0);

    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "drained");
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        const std::string full(1 << 20, 'x');
        ASSERT_NE(::write(fds[1], full.data(), full.size()), -1); // the pipe holds less than that
        std::atomic<bool> done{false};
        std::string why = "not returned";
        std::thread writer([&] {
            why = core::writeAll(fds[1], "y", 1);
            done = true;
        });
        char drained[1 << 16];
        // The signal may come before the writer waits; it is sent again until the wait ends.
        for (int i = 0; i < 100 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (stopped)
                pthread_kill(writer.native_handle(), SIGUSR1);
            else
                ASSERT_GE(::read(fds[0], drained, sizeof drained), 0);
        }
        if (!done)
            while (::read(fds[0], drained, sizeof drained) > 0) {} // never leave the writer waiting
        writer.join();
        EXPECT_EQ(why, stopped ? std::string(std::strerror(EINTR)) : "");
        ::close(fds[0]);
        ::close(fds[1]);
    }
    sigaction(SIGUSR1, &before, nullptr);
}

} // namespace
