// The player's records and one game's result as plain values, the text the records file holds,
// and the lines a player reads about them. No file is touched here (app/RecordsFile does that).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole seconds of game time throughout: the countdown the player watches counts in them.
struct PlayerRecords {
    std::int64_t bestSeconds = 0;  // the longest a finished game lasted
    std::int64_t gamesPlayed = 0;
    std::int64_t gamesWon = 0;
    std::int64_t totalSeconds = 0; // every counted game's time, quit ones included
    bool operator==(const PlayerRecords&) const = default;
};

// How one game ended, as its last frame showed it.
struct GameResult {
    int seconds = 0;      // time survived
    int lives = 0;        // lives left
    int ghosts = 0;       // ghosts that rose
    bool won = false;
    bool finished = true; // false: the player quit mid-game
    bool newBest = false; // set by addResult
};

// A finished game sets a best only when it beats the old one (a first finished game that lasted
// any time at all is a best); a quit game counts towards games played and total time only.
// Returns the result with newBest set.
GameResult addResult(PlayerRecords& records, GameResult result);

// The file's text: a comment line, then one `key = value` line per record.
std::string recordsText(const PlayerRecords& records);

struct ParsedRecords {
    PlayerRecords records;
    std::string error; // why the text is not a records file (with its line), or ""
};

// Reads recordsText's format back. Blank lines and `#` comments are allowed; every key must be
// there once with a whole number from 0 up, and the numbers must agree with each other (no
// more games won than played, no best longer than the total).
ParsedRecords parseRecords(const std::string& text);

// "2:05" for 125 seconds; hours as "1:02:03".
std::string clockText(std::int64_t seconds);

// The last game's result in a few short lines, as shown under the title and in the pause menu.
std::vector<std::string> resultLines(const GameResult& result);

// For the pause menu: the last game's result (when a game has ended in this run), then the
// player's records.
std::vector<std::string> recordLines(const std::optional<GameResult>& lastGame, const PlayerRecords& records);
