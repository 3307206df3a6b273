/*
 * Checks which runs keep a records file and what happens when the file cannot be used.
 * openRunRecords has three outcomes here: no result when a file named by option is unfit, a result
 * without a keeper for benchmarks and replays, and a result with a keeper when only the usual file
 * is unfit. The tests build the unfit files in a folder of their own and compare the printed line
 * in full.
 */
#include "app/RunRecords.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class RunRecordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "murk-runrecords-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A --records file the run cannot keep ends the run in one line, before anything is written;
// the file keeps every byte.
TEST_F(RunRecordsTest, ANamedFileThatCannotHoldRecordsEndsTheRun)
{
    std::ofstream(path("script.txt")) << "1 down W\n";
    std::ofstream(path("own.ini")) << "[camera]\nfov = 75\n";
    fs::create_directory(path("folder"));
    // Opening a FIFO to read normally waits for a writer, so its type has to be found out without
    // such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    testsupport::makeSocketFile(path("socket"));
    fs::create_symlink(path("script.txt"), path("link.txt"));
    struct Case {
        std::string records;
        // Names a second file for the run; left empty where the records path alone is the reason.
        std::function<void(RunOptions&)> more;
        std::string why;
    };
    // link.txt is another name for the script, so the clash has to be found by file and not by
    // spelling. t.jsonl and shot.png do not exist yet, so there only the paths can clash.
    const Case cases[] = {
        {path("folder"), nullptr, "is a folder"},
        {path("fifo"), nullptr, "is a FIFO"},
        {path("socket"), nullptr, "is a socket"},
        {"/dev/null", nullptr, "is not a regular file"},
        {path("link.txt"), [&](RunOptions& o) { o.inputPath = path("script.txt"); }, "it is the input script --input reads"},
        {path("own.ini"), [&](RunOptions& o) { o.settingsPath = path("own.ini"); }, "it is the settings file --settings reads"},
        {path("t.jsonl"), [&](RunOptions& o) { o.tracePath = path("t.jsonl"); }, "it is the trace --trace writes"},
        {path("shot.png"), [&](RunOptions& o) { o.screenshotPath = path("shot.png"); }, "it is the screenshot --screenshot saves"},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.recordsPath = c.records;
        // Calling an empty std::function throws, so cases without a second option skip it.
        if (c.more)
            c.more(o);
        testing::internal::CaptureStdout();
        const bool opened = openRunRecords(o).has_value();
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(opened) << c.records;
        EXPECT_EQ(said, "ERROR: Cannot keep records in '" + c.records + "': " + c.why + "\n");
    }
    // Neither the trace nor the records file may be created on the way to a refusal.
    EXPECT_FALSE(fs::exists(path("t.jsonl")));
    EXPECT_TRUE(fs::is_regular_file(path("script.txt")));
}

// The usual file in a bad state is the player's business: one line, and the game plays on.
TEST_F(RunRecordsTest, TheUsualFileInABadStatePlaysOnWithoutSaving)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text old points to. Afterwards old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    // A folder sits where the records file belongs, so the file cannot be opened for writing.
    fs::create_directories(dir_ / "murkhollow" / "records");
    testing::internal::CaptureStdout();
    std::optional<RunRecords> run = openRunRecords(RunOptions{});
    const std::string said = testing::internal::GetCapturedStdout();
    // Put back before the first assertion that can leave the test, so later tests in this process
    // see their own environment.
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(run);
    // The keeper exists even though nothing can be saved, unlike in a benchmark or a replay.
    ASSERT_TRUE(run->keeper);
    EXPECT_EQ(said, "Cannot keep records in '" + path("murkhollow/records")
                        + "': is a folder; the game plays on without saving records\n");
}

TEST_F(RunRecordsTest, BenchmarksAndReplaysKeepNone)
{
    RunOptions bench;
    bench.benchmark = BenchmarkMode::Level;
    // Both runs name a records file, so a missing keeper comes from the kind of run and not from a
    // missing path.
    bench.recordsPath = path("records");
    RunOptions replay;
    replay.replayPath = path("game.rec");
    replay.recordsPath = path("records");
    for (const RunOptions& o : {bench, replay}) {
        const std::optional<RunRecords> run = openRunRecords(o);
        ASSERT_TRUE(run);
        EXPECT_FALSE(run->keeper);
    }
}

} // namespace
