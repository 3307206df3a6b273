#include "app/RecordsFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string wholeRecordsFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordsEnv {
public:
    RecordsEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~RecordsEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class RecordsFile : public testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("murk-records-" + std::to_string(::getpid()));
    fs::path file = folder / "murkhollow" / "records";
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST(RecordsPath, FollowsXdgDataHomeThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/murkhollow/records"},
        {nullptr, "/home/p", "/home/p/.local/share/murkhollow/records"},
        {"", "/home/p", "/home/p/.local/share/murkhollow/records"},
        {"relative/data", "/home/p", "/home/p/.local/share/murkhollow/records"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const RecordsEnv xdg("XDG_DATA_HOME", c.xdg);
        const RecordsEnv home("HOME", c.home);
        EXPECT_EQ(defaultRecordsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(RecordsFile, AMissingFileStartsFreshSilently)
{
    const LoadedRecords loaded = loadRecords(file.string());
    EXPECT_EQ(loaded.records, PlayerRecords{});
    EXPECT_EQ(loaded.notice, "");
    EXPECT_TRUE(loaded.usable);
    EXPECT_FALSE(fs::exists(file.parent_path())) << "reading makes nothing";
}

TEST_F(RecordsFile, GamesAddedToTheFileLoadBackInANewFolder)
{
    const RecordsUpdate first = addToRecordsFile(file.string(), {.seconds = 120, .lives = 1, .ghosts = 11});
    EXPECT_EQ(first.error, "");
    EXPECT_TRUE(first.result.newBest);
    const RecordsUpdate second = addToRecordsFile(file.string(), {.seconds = 180, .lives = 2, .ghosts = 17, .won = true});
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.records, (PlayerRecords{180, 2, 1, 300}));
    const LoadedRecords loaded = loadRecords(file.string());
    EXPECT_EQ(loaded.notice, "");
    EXPECT_EQ(loaded.records, (PlayerRecords{180, 2, 1, 300}));
    EXPECT_FALSE(fs::exists(file.parent_path() / ".records.writing")) << "no temporary file is left behind";
}

// Damaged while the game ran: not the game's to overwrite (the next start sets it aside).
TEST_F(RecordsFile, AFileDamagedSinceTheStartIsLeftAsItIs)
{
    write("games_played = 3\n");
    const RecordsUpdate update = addToRecordsFile(file.string(), {.seconds = 10});
    EXPECT_EQ(update.error, "it was damaged since the game started (no best_seconds)");
    EXPECT_EQ(wholeRecordsFile(file), "games_played = 3\n");
}

// Two games saving at once each count all of their games: each reads and replaces the file in
// its own turn.
TEST_F(RecordsFile, TwoGamesSavingAtOnceLoseNoGame)
{
    constexpr int Games = 10;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < Games; ++i) {
                if (!addToRecordsFile(file.string(), {.seconds = 2}).error.empty())
                    ::_exit(2);
            }
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(loadRecords(file.string()).records, (PlayerRecords{2, 2 * Games, 0, 4 * Games}));
}

TEST_F(RecordsFile, ADamagedFileIsSetAsideWithOneLineAndFreshRecordsStart)
{
    write("best_seconds = 10\ngames_played = banana\n");
    const LoadedRecords loaded = loadRecords(file.string());
    EXPECT_EQ(loaded.records, PlayerRecords{});
    EXPECT_TRUE(loaded.usable);
    EXPECT_EQ(loaded.notice, "Records file '" + file.string()
                                 + "' is damaged (line 2: games_played is not a whole number from 0 up); kept as '"
                                 + file.string() + ".bad', starting new records");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(wholeRecordsFile(file.string() + ".bad"), "best_seconds = 10\ngames_played = banana\n");
}

// A file that cannot be read at all is not the game's to move or overwrite.
TEST_F(RecordsFile, AnUnreadableFileIsLeftAloneAndNoRecordsAreKept)
{
    fs::create_directories(file);
    const LoadedRecords loaded = loadRecords(file.string());
    EXPECT_FALSE(loaded.usable);
    EXPECT_NE(loaded.notice.find("cannot be read"), std::string::npos) << loaded.notice;
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(RecordsFile, AFolderThatCannotBeMadeIsTheSavesError)
{
    write("");
    const std::string why = addToRecordsFile((file / "records").string(), {}).error;
    EXPECT_NE(why.find("cannot make folder"), std::string::npos) << why;
}

// The writer is killed at random moments while it rewrites the file as fast as it can: every
// time, the file that is there is a whole records file (the old one or the new one), never a
// part of one. The child is the same writer the game uses, in a tight loop, so fifty kills take
// well under a second of writing.
TEST_F(RecordsFile, AWriterKilledAtAnyMomentLeavesWholeRecords)
{
    ASSERT_EQ(addToRecordsFile(file.string(), {.seconds = 1, .won = true}).error, "");
    std::mt19937 random(std::random_device{}());
    // Most of a write is its wait for the disk, between the bytes and the rename: a kill lands
    // there more often than not.
    std::uniform_int_distribution<int> delayUs(0, 20000);
    std::int64_t lastSeen = 1;
    for (int kill = 0; kill < 50; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every game won in one second: each write's records hold one number throughout
            // (but the best), so a file mixing two writes would not pass as whole either.
            for (;;) {
                if (!addToRecordsFile(file.string(), {.seconds = 1, .won = true}).error.empty())
                    ::_exit(2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed: status " << status;
        const std::string text = wholeRecordsFile(file);
        const ParsedRecords parsed = parseRecords(text);
        ASSERT_EQ(parsed.error, "") << "kill " << kill << " left:\n" << text;
        const PlayerRecords& r = parsed.records;
        ASSERT_TRUE(r.bestSeconds == 1 && r.gamesWon == r.gamesPlayed && r.totalSeconds == r.gamesPlayed) << text;
        ASSERT_GE(r.gamesPlayed, lastSeen) << "records went back";
        lastSeen = r.gamesPlayed;
    }
    EXPECT_GT(lastSeen, 1) << "no writer finished a single write in fifty tries";
    EXPECT_EQ(loadRecords(file.string()).notice, "") << "a writer killed mid-write leaves no damage behind";
}

} // namespace
