/*
 * Opens and closes the files a run names, using real files in a throwaway folder, and checks the
 * returned object, the text printed and the bytes left on disk. A test fills a RunOptions and
 * passes it to openRunFiles; an empty result means the run was refused. The options are an output
 * as well, since opening can fill in the frame count. Text on standard output is captured around
 * the call and fetched before it is compared.
 */
#include "app/RunFiles.h"
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own for one test's files, removed afterwards.
class RunFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "murk-runfiles-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
        // If it fails, the fatal assertion returns before dir_ is set.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a file system error there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& text) const
    {
        // The temporary stream dies at the end of this statement, which flushes and closes the
        // file before the caller gets its path.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    std::string read(const std::string& path) const
    {
        // A file that is not there gives an empty string, so comparing with the expected text
        // fails for a deleted file as well as for an emptied one.
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// Frames 0, 1 and 2 each have a dt line, so the length is three; the key line belongs to frame 1
// and adds none.
const std::string ThreeFrameRecording = "0 dt 0.5\n1 dt 0.5\n1 down W\n2 dt 0.5\n";

TEST_F(RunFilesTest, AReplayRunsItsLengthUnlessFramesAreGiven)
{
    RunOptions options;
    options.replayPath = write("game.rec", ThreeFrameRecording);
    std::optional<RunFiles> files = openRunFiles(options);
    ASSERT_TRUE(files);
    // frames was unset before the call: opening wrote the recording's length into the options.
    EXPECT_EQ(options.frames, 3);
    EXPECT_TRUE(files->script);
    ASSERT_TRUE(files->replay);
    EXPECT_EQ(files->replay->frameSeconds.size(), 3u);

    // A count that is already set wins over the recording's three frames.
    options.frames = 1;
    ASSERT_TRUE(openRunFiles(options));
    EXPECT_EQ(options.frames, 1);
}

TEST_F(RunFilesTest, OnlyALevelBenchmarkWithoutAScriptWalksTheBenchmarkPath)
{
    RunOptions options;
    options.frames = 10;
    options.benchmark = BenchmarkMode::Bare;
    EXPECT_FALSE(openRunFiles(options)->script);

    options.benchmark = BenchmarkMode::Level;
    EXPECT_TRUE(openRunFiles(options)->script);
}

// The inputs are read before any output is opened: a run refused for its script must not have
// emptied the trace of an earlier run.
TEST_F(RunFilesTest, ABadScriptStopsTheRunBeforeAnOutputIsTouched)
{
    RunOptions options;
    options.inputPath = write("script.txt", "0 jump W\n");
    // This stands for an earlier run's trace. Opening it for writing would empty it, which the
    // last check of this test would notice.
    options.tracePath = write("trace.jsonl", "{\"frame\":0}\n");
    testing::internal::CaptureStdout();
    const bool opened = openRunFiles(options).has_value();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // wording after the line number free.
    EXPECT_EQ(said.rfind("ERROR: Bad input script '" + options.inputPath + "', line 1", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_EQ(read(options.tracePath), "{\"frame\":0}\n");
}

TEST_F(RunFilesTest, AnOutputThatCannotBeClosedWholeFailsTheRun)
{
    RunOptions options;
    // On Linux this device can be opened, but writes to it fail as on a full disk, so the error
    // shows up only once the buffered text is written out.
    options.recordPath = "/dev/full";
    std::optional<RunFiles> files = openRunFiles(options);
    ASSERT_TRUE(files);
    // Gives the recorder something to write; with nothing buffered, closing would have nothing to
    // fail on.
    files->recorder->beginFrame(0, 0.5);
    testing::internal::CaptureStdout();
    // The run itself ended with 0; the failed write must turn that into 1.
    const int exitCode = closeRunFiles(*files, options, 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(said.rfind("ERROR: Failed to write recording '/dev/full': ", 0), 0u) << said;
}

// An output that is an input of the run under any name, or another output, is refused before
// anything is opened for writing: the input keeps every byte.
TEST_F(RunFilesTest, AnOutputThatIsAnInputOrAnotherOutputIsRefusedUntouched)
{
    const std::string recording = write("game.rec", ThreeFrameRecording);
    const std::string script = write("script.txt", "1 down W\n");
    const std::string own = write("own.ini", "[camera]\nfov = 75\n");
    // The folder has to exist for "sub/../game.rec" to lead to the recording on disk.
    fs::create_directory(dir_ / "sub");
    // A hard link has a path of its own and no link to follow, so comparing resolved paths would
    // not reveal that it is the same file.
    fs::create_hard_link(recording, dir_ / "hard.rec");
    fs::create_symlink(script, dir_ / "link.txt");
    const std::string later = (dir_ / "later.out").string();
    const std::string respelt = (dir_ / "sub" / ".." / "game.rec").string();
    const std::string hard = (dir_ / "hard.rec").string();
    const std::string link = (dir_ / "link.txt").string();
    struct Case {
        const char* name;
        // Sets the two clashing options; the lambdas hold references to the strings above, which
        // outlive the table.
        std::function<void(RunOptions&)> nameFiles;
        std::string line; // the ERROR line without "ERROR: "
    };
    const Case cases[] = {
        {"another spelling", [&](RunOptions& o) { o.replayPath = recording, o.tracePath = respelt; },
         "Failed to open trace file '" + respelt + "': it is the recording --replay plays"},
        {"a hard link", [&](RunOptions& o) { o.replayPath = recording, o.recordPath = hard; },
         "Failed to write recording '" + hard + "': it is the recording --replay plays"},
        {"a symbolic link", [&](RunOptions& o) { o.inputPath = script, o.screenshotPath = link; },
         "Failed to save screenshot to '" + link + "': it is the input script --input reads"},
        {"the settings", [&](RunOptions& o) { o.settingsPath = own, o.tracePath = own; },
         "Failed to open trace file '" + own + "': it is the settings file --settings reads"},
        {"two outputs, not there yet", [&](RunOptions& o) { o.tracePath = later, o.recordPath = later; },
         "Failed to write recording '" + later + "': it is the trace --trace writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions o;
        c.nameFiles(o);
        testing::internal::CaptureStdout();
        const bool opened = openRunFiles(o).has_value();
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(opened);
        EXPECT_EQ(said, "ERROR: " + c.line + "\n");
        // The cases share these files, so all of them are read back after each case, whichever one
        // it named.
        EXPECT_EQ(read(recording), ThreeFrameRecording);
        EXPECT_EQ(read(script), "1 down W\n");
        EXPECT_EQ(read(own), "[camera]\nfov = 75\n");
        EXPECT_FALSE(fs::exists(later));
    }

    // A device is every program's to share.
    RunOptions sinks;
    // Two outputs with one path are refused above when it is an ordinary file, but not here.
    sinks.tracePath = sinks.recordPath = "/dev/null";
    EXPECT_TRUE(openRunFiles(sinks));
}

} // namespace
