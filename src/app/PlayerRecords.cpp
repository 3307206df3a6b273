/*
 * Adds a game to the records, turns the records into text and back, and words them for the player.
 * The writer and the reader share one table of fields, so they agree on the names. The functions
 * work on the values passed to them and keep nothing between calls; only addResult changes its
 * argument in place.
 */
#include "app/PlayerRecords.h"

#include "app/SettingsText.h"

#include <charconv>
#include <limits>

namespace {

struct Field {
    const char* key;
    std::int64_t PlayerRecords::*value;
};

// A row's position is also its slot in parseRecords' seen list. A new row makes its key required,
// so a file written without it is refused.
constexpr Field Fields[] = {
    {"best_seconds", &PlayerRecords::bestSeconds},
    {"games_played", &PlayerRecords::gamesPlayed},
    {"games_won", &PlayerRecords::gamesWon},
    {"total_seconds", &PlayerRecords::totalSeconds},
};

// Counts stay far below this; one that reaches it would overflow a later sum.
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max() / 4;

std::string plural(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

GameResult addResult(PlayerRecords& records, GameResult result)
{
    result.newBest = result.finished && result.seconds > records.bestSeconds;
    if (result.newBest)
        records.bestSeconds = result.seconds;
    records.gamesPlayed += 1;
    if (result.won && result.finished)
        records.gamesWon += 1;
    // A new best is added here too, which keeps the best from passing the total, as parseRecords
    // demands.
    records.totalSeconds += result.seconds;
    return result;
}

std::string recordsText(const PlayerRecords& records)
{
    std::string text = "# Murkhollow's records, written by the game after each game (times in seconds)\n";
    for (const Field& field : Fields)
        text += std::string(field.key) + " = " + std::to_string(records.*field.value) + "\n";
    return text;
}

ParsedRecords parseRecords(const std::string& text)
{
    ParsedRecords parsed;
    bool seen[std::size(Fields)] = {};
    std::size_t start = 0;
    int lineNumber = 0;
    // Captures by reference to report the line reached at the time of the call. The records read
    // so far are returned with the error, so check the error before using them.
    auto fail = [&parsed, &lineNumber](const std::string& why) {
        parsed.error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + why : why;
        return parsed;
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then lies past it and the
        // loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return fail("not a 'key = value' line");
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        std::size_t index = 0;
        while (index < std::size(Fields) && key != Fields[index].key)
            ++index;
        if (index == std::size(Fields))
            return fail("unknown key");
        if (seen[index])
            return fail(key + " a second time");
        seen[index] = true;
        std::int64_t number = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // "12x" fails because reading stops before the x, "-1" parses but is below zero, and a
        // number too big for 64 bits sets ec.
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || number < 0 || number > Largest)
            return fail(key + " is not a whole number from 0 up");
        parsed.records.*Fields[index].value = number;
    }
    // Zero drops the line prefix, since the checks from here on concern the whole text.
    lineNumber = 0;
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        if (!seen[i])
            return fail(std::string("no ") + Fields[i].key);
    }
    const PlayerRecords& r = parsed.records;
    if (r.gamesWon > r.gamesPlayed)
        return fail("more games won than played");
    if (r.bestSeconds > r.totalSeconds)
        return fail("a best time longer than the total");
    return parsed;
}

std::string clockText(std::int64_t seconds)
{
    // 3723 seconds give 1, 2 and 3, shown as "1:02:03"; 59 seconds give "0:59", as only the hours
    // are left out when zero.
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t rest = seconds % 60;
    std::string text;
    if (hours > 0)
        text = std::to_string(hours) + ":" + (minutes < 10 ? "0" : "");
    text += std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
    return text;
}

std::vector<std::string> resultLines(const GameResult& result)
{
    // A win is tested first; a quit game reads "Quit after 0:45", without "survived".
    std::string headline = result.won ? "You won: " : result.finished ? "Last game: " : "Quit after ";
    headline += clockText(result.seconds) + (result.won || result.finished ? " survived" : "");
    if (result.newBest)
        headline += " - new best!";
    return {headline, plural(result.lives, "life", "lives") + " left, " + plural(result.ghosts, "ghost", "ghosts") + " rose"};
}

std::vector<std::string> recordLines(const std::optional<GameResult>& lastGame, const PlayerRecords& records)
{
    std::vector<std::string> lines;
    // With no game ended yet, the three record lines stand alone.
    if (lastGame)
        lines = resultLines(*lastGame);
    lines.push_back("Best time: " + clockText(records.bestSeconds));
    lines.push_back("Games played: " + std::to_string(records.gamesPlayed) + ", won: " + std::to_string(records.gamesWon));
    lines.push_back("Total time: " + clockText(records.totalSeconds));
    return lines;
}
