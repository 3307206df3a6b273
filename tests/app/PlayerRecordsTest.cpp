/*
 * Checks the records as saved text, as running totals and as lines to show. recordsText and
 * parseRecords must undo each other, and parseRecords gives its reason for refusing a text in
 * error, which is empty on success. addResult changes the records passed to it and returns the
 * result with newBest set, which resultLines then puts into words. Braced records here list best
 * seconds, games played, games won and total seconds, in that order.
 */
#include "app/PlayerRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerRecords, TextReadsBackAsTheSameRecords)
{
    // The total of 4000000000 does not fit a signed 32-bit number, so the field and the parser
    // both need a wider type.
    const PlayerRecords cases[] = {{}, {180, 7, 2, 901}, {59, 1, 0, 59}, {3725, 1000000, 999999, 4000000000}};
    for (const PlayerRecords& records : cases) {
        const ParsedRecords parsed = parseRecords(recordsText(records));
        EXPECT_EQ(parsed.error, "") << recordsText(records);
        EXPECT_EQ(parsed.records, records) << recordsText(records);
    }
}

TEST(PlayerRecords, AcceptsCommentsBlankLinesSpacesAndAnyKeyOrder)
{
    const ParsedRecords parsed = parseRecords("# mine\r\n\n  games_won=1 \ntotal_seconds =300\n\tbest_seconds= 180\n"
                                              "# last\ngames_played = 2");
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.records, (PlayerRecords{180, 2, 1, 300}));
}

// Whatever is wrong, the reason names it (and the line where there is one).
TEST(PlayerRecords, DamagedTextIsRefusedWithItsReason)
{
    const std::string good = "best_seconds = 10\ngames_played = 2\ngames_won = 1\ntotal_seconds = 20\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "no best_seconds"},
        {"best_seconds = 10\ngames_played = 2\ngames_won = 1\n", "no total_seconds"},
        {good.substr(0, good.size() - 4), "line 4: total_seconds is not a whole number from 0 up"}, // cut short
        {good + "games_won = 1\n", "line 5: games_won a second time"},
        {good + "colour = red\n", "line 5: unknown key"},
        {"best_seconds 10\n", "line 1: not a 'key = value' line"},
        {"best_seconds = -1\n", "line 1: best_seconds is not a whole number from 0 up"},
        {"best_seconds = 1.5\n", "line 1: best_seconds is not a whole number from 0 up"},
        {"best_seconds = \n", "line 1: best_seconds is not a whole number from 0 up"},
        {"best_seconds = 99999999999999999999\n", "line 1: best_seconds is not a whole number from 0 up"},
        {"best_seconds = 1\ngames_played = 1\ngames_won = 2\ntotal_seconds = 5\n", "more games won than played"},
        {"best_seconds = 9\ngames_played = 1\ngames_won = 0\ntotal_seconds = 5\n", "a best time longer than the total"},
        {std::string("best_seconds = 1\0\n", 18), "line 1: best_seconds is not a whole number from 0 up"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRecords(c.text).error, c.error) << c.text;
}

TEST(PlayerRecords, FinishedGamesSetBestsAndQuitGamesOnlyCount)
{
    struct Case {
        GameResult result;
        bool newBest;
        PlayerRecords after;
    };
    // One player's evening, game after game, starting from no records at all.
    const Case cases[] = {
        {{.seconds = 40, .lives = 0, .ghosts = 3}, true, {40, 1, 0, 40}},
        {{.seconds = 30, .lives = 0, .ghosts = 2}, false, {40, 2, 0, 70}},
        {{.seconds = 40, .lives = 1, .ghosts = 3}, false, {40, 3, 0, 110}}, // a tie is no new best
        {{.seconds = 90, .lives = 2, .ghosts = 8, .finished = false}, false, {40, 4, 0, 200}},
        {{.seconds = 180, .lives = 1, .ghosts = 17, .won = true}, true, {180, 5, 1, 380}},
        {{.seconds = 0, .lives = 3, .ghosts = 0}, false, {180, 6, 1, 380}},
    };
    // Carried from row to row, so the order of the cases matters. The quit game of 90 seconds
    // lifts the total from 110 to 200 but leaves the best at 40; the win then sets the best to 180
    // and the total to 380.
    PlayerRecords records;
    for (const Case& c : cases) {
        EXPECT_EQ(addResult(records, c.result).newBest, c.newBest) << c.result.seconds;
        EXPECT_EQ(records, c.after) << c.result.seconds;
    }
}

TEST(PlayerRecords, LinesSayTheResultAndTheRecords)
{
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(125), "2:05");
    EXPECT_EQ(clockText(3723), "1:02:03");
    EXPECT_EQ(resultLines({.seconds = 180, .lives = 1, .ghosts = 17, .won = true, .newBest = true}),
              (std::vector<std::string>{"You won: 3:00 survived - new best!", "1 life left, 17 ghosts rose"}));
    EXPECT_EQ(resultLines({.seconds = 62, .lives = 0, .ghosts = 1}),
              (std::vector<std::string>{"Last game: 1:02 survived", "0 lives left, 1 ghost rose"}));
    EXPECT_EQ(resultLines({.seconds = 9, .lives = 3, .ghosts = 0, .finished = false})[0], "Quit after 0:09");
    EXPECT_EQ(recordLines(std::nullopt, {180, 7, 2, 901}),
              (std::vector<std::string>{"Best time: 3:00", "Games played: 7, won: 2", "Total time: 15:01"}));
    // Two lines for the last game come before the three record lines seen above.
    EXPECT_EQ(recordLines(GameResult{.seconds = 5}, {}).size(), 5u);
}

} // namespace
