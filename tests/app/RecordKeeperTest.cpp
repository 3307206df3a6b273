/*
 * Feeds RecordKeeper hand-made snapshots, frame by frame, and checks which games it saves and what
 * it shows. The keeper holds the current game's result until a snapshot carries another game
 * number or quit is called, then hands it to the save callback and takes over the records that
 * come back. Kept supplies a callback that works on records in memory, so the tests touch no disk.
 * The last test uses a callback that refuses every save.
 */
#include "app/RecordKeeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The length of the countdown, passed to each observe call; a won game is recorded with this many
// seconds.
constexpr int Survival = 180;

GameSnapshot frameOf(std::uint64_t game, int elapsed, int lives = 3, int ghosts = 0)
{
    GameSnapshot s;
    s.game = game;
    s.elapsedSeconds = elapsed;
    s.lives = lives;
    s.ghostsSpawned = ghosts;
    return s;
}

// Works on its own copy, so the caller's snapshot stays in play. Just one of the two outcome flags
// is set along with gameOver.
GameSnapshot over(GameSnapshot s, bool won)
{
    s.gameOver = true;
    (won ? s.playerWon : s.playerDead) = true;
    return s;
}

// The keeper with a file of its own in memory, and every state that file was saved in.
struct Kept {
    PlayerRecords file;
    std::vector<PlayerRecords> saves;
    // The callback holds this, so a Kept must stay where it was made. file and saves are declared
    // ahead of the keeper so that they exist before it and outlive it.
    RecordKeeper keeper{PlayerRecords{}, [this](const GameResult& result) {
                            RecordsUpdate update;
                            // Must run before file is copied below, as it is what adds the game to
                            // file.
                            update.result = addResult(file, result);
                            update.records = file;
                            saves.push_back(file);
                            return update;
                        }};
    void frame(const GameSnapshot& s, double seconds = 0.1) { keeper.observe(s, Survival, seconds); }
};

TEST(RecordKeeper, AGameCountsWhenTheNextOneStartsWithTheEndsValues)
{
    Kept k;
    k.frame(frameOf(0, 0));
    k.frame(frameOf(0, 41, 1, 4));
    k.frame(over(frameOf(0, 42, 0, 4), false));
    // The half second before the restart: the survival timer still ticks, the result stays.
    k.frame(over(frameOf(0, 43, 0, 5), false));
    EXPECT_TRUE(k.saves.empty()) << "counted only once the game is over and gone";
    k.frame(frameOf(1, 0));
    ASSERT_EQ(k.saves.size(), 1u);
    // The 42 seconds come from the first frame with gameOver set, not from the later frame at 43.
    EXPECT_EQ(k.saves[0], (PlayerRecords{42, 1, 0, 42}));
    ASSERT_TRUE(k.keeper.lastGame());
    EXPECT_EQ(k.keeper.lastGame()->lives, 0);
    EXPECT_EQ(k.keeper.lastGame()->ghosts, 4);
    EXPECT_TRUE(k.keeper.lastGame()->newBest);

    // A win is the whole countdown, whatever second the timer published last.
    k.frame(over(frameOf(1, 179, 2, 17), true));
    k.frame(frameOf(2, 0));
    ASSERT_EQ(k.saves.size(), 2u);
    // The timer's last value was 179, but the win counts as 180, so the total is 42 + 180 = 222.
    EXPECT_EQ(k.saves[1], (PlayerRecords{180, 2, 1, 222}));
    EXPECT_EQ(k.keeper.recordLines(),
              (std::vector<std::string>{"You won: 3:00 survived - new best!", "2 lives left, 17 ghosts rose", "Best time: 3:00",
                                        "Games played: 2, won: 1", "Total time: 3:42"}));
}

TEST(RecordKeeper, QuittingCountsAGameInProgressOrOneJustEnded)
{
    struct Case {
        const char* name;
        std::vector<GameSnapshot> frames;
        std::vector<PlayerRecords> saves;
    };
    // Games left unfinished add to the count and the total but leave the best at 0. In the restart
    // case the first save holds 30 seconds and the second 30 + 5 = 35. A game still at 0 seconds
    // is not saved at all, whether it ends by a quit or a restart.
    const Case cases[] = {
        {"quit mid-game", {frameOf(0, 0), frameOf(0, 75, 2, 7)}, {{0, 1, 0, 75}}},
        {"quit in the first second", {frameOf(0, 0), frameOf(0, 0)}, {}},
        {"quit during the end's half second", {frameOf(0, 10), over(frameOf(0, 12, 0, 1), false)}, {{12, 1, 0, 12}}},
        {"a restart mid-game, then a quit", {frameOf(0, 30), frameOf(1, 0), frameOf(1, 5)}, {{0, 1, 0, 30}, {0, 2, 0, 35}}},
        {"a restart at once, then a quit", {frameOf(0, 0), frameOf(1, 0), frameOf(1, 5)}, {{0, 1, 0, 5}}},
    };
    for (const Case& c : cases) {
        Kept k;
        for (const GameSnapshot& s : c.frames)
            k.frame(s);
        k.keeper.quit();
        // The second call must find nothing left to count, or the last game would be saved twice.
        k.keeper.quit();
        EXPECT_EQ(k.saves, c.saves) << c.name;
    }
}

TEST(RecordKeeper, TheResultShowsUnderTheTitleAndFadesOverPlayedTimeOnly)
{
    Kept k;
    EXPECT_TRUE(k.keeper.notices().empty()) << "nothing before a game has ended";
    k.frame(over(frameOf(0, 20, 0, 2), false));
    k.frame(frameOf(1, 0), 0.05);
    std::vector<HudNotice> shown = k.keeper.notices();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Last game: 0:20 survived - new best!");
    EXPECT_EQ(shown[0].place, HudNotice::Place::UnderTitle);
    EXPECT_EQ(shown[0].alpha, 1.0f);

    // A pause holds it where it is.
    GameSnapshot paused = frameOf(1, 0);
    paused.paused = true;
    for (int i = 0; i < 100; ++i)
        k.frame(paused, 0.1);
    EXPECT_EQ(k.keeper.notices().at(0).alpha, 1.0f);

    const double fadeStart = RecordKeeper::NoticeSeconds - RecordKeeper::FadeSeconds;
    // This one long frame ends halfway through the fade, hence an alpha of 0.5. The tight
    // tolerance also shows that neither the ten paused seconds nor the 0.05 s of the frame that
    // brought the notice up were counted.
    k.frame(frameOf(1, 4), fadeStart + 0.5 * RecordKeeper::FadeSeconds);
    EXPECT_NEAR(k.keeper.notices().at(1).alpha, 0.5f, 1e-4f);
    // No time passes in this frame, so the notice is hidden by the end state alone. The half fade
    // in the next frame then uses up what was left of its time.
    k.frame(over(frameOf(1, 5), true), 0.0);
    EXPECT_TRUE(k.keeper.notices().empty()) << "the end screen of a short game is its own";
    k.frame(frameOf(1, 6), 0.5 * RecordKeeper::FadeSeconds);
    EXPECT_TRUE(k.keeper.notices().empty());
    EXPECT_EQ(k.keeper.recordLines().front(), "Last game: 0:20 survived - new best!") << "the menu keeps it";
}

// Another game played at the same time has added its own games to the file: the keeper shows
// what the file holds, and a best is a best against it.
TEST(RecordKeeper, TheRecordsShownAreTheFilesAfterEachGame)
{
    Kept k;
    // The keeper itself started from empty records, against which 100 seconds would be a new best;
    // against the 170 here it is not.
    k.file = {170, 9, 3, 1000};
    k.frame(over(frameOf(0, 100, 1, 9), false));
    k.frame(frameOf(1, 0));
    EXPECT_EQ(k.keeper.records(), (PlayerRecords{170, 10, 3, 1100}));
    EXPECT_FALSE(k.keeper.lastGame()->newBest);
}

TEST(RecordKeeper, AFailedSaveIsSaidOnceAndTheRecordsStillCount)
{
    int attempts = 0;
    RecordKeeper keeper(PlayerRecords{100, 4, 1, 400}, [&attempts](const GameResult&) {
        ++attempts;
        RecordsUpdate refused;
        // The keeper prints this text straight after "Cannot save records ", which is why it
        // begins with "in". The records in this update stay at their defaults.
        refused.error = "in '/x/records': Read-only file system";
        return refused;
    });
    testing::internal::CaptureStdout();
    for (std::uint64_t game = 0; game < 3; ++game) {
        keeper.observe(over(frameOf(game, 50), false), Survival, 0.1);
        keeper.observe(frameOf(game + 1, 0), Survival, 0.1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(attempts, 3);
    // The keeper has to add the games up itself here: 4 + 3 games, and 400 + 3 * 50 = 550 seconds.
    EXPECT_EQ(keeper.records(), (PlayerRecords{100, 7, 1, 550}));
    std::size_t said = 0;
    for (auto at = out.find("Cannot save records"); at != std::string::npos; at = out.find("Cannot save records", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << out;
    EXPECT_NE(out.find("Cannot save records in '/x/records': Read-only file system; the game plays on\n"), std::string::npos)
        << out;
}

} // namespace
