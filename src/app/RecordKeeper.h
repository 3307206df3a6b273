// Keeps the player's records from outside the game: it watches the game's snapshot once a
// frame, and a new game number means the one before has ended. The end of a game shows for
// only half a second before the restart, so its result is shown again under the title over
// the first seconds of the next game, and the pause menu reads it with the records.
#pragma once

#include "app/PlayerRecords.h"
#include "app/RecordsFile.h"
#include "game/Game.h"
#include "scene/HudState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RecordKeeper {
public:
    // Adds a game to the records file, returning what the file holds now (another game may
    // have added its own since this one started). None: nothing is written (no usable records
    // file), the records are kept in memory and still shown.
    using Save = std::function<RecordsUpdate(const GameResult&)>;

    // How long the last game's result stays under the title, of played (unpaused) time, and
    // the last part of that over which it fades out.
    static constexpr double NoticeSeconds = 6.0;
    static constexpr double FadeSeconds = 1.5;

    RecordKeeper(PlayerRecords records, Save save);

    // This frame's snapshot, after the game's step; frameSeconds is the frame's time as played.
    // survivalSeconds is a won game's time survived (the countdown's length).
    void observe(const GameSnapshot& snapshot, int survivalSeconds, double frameSeconds);
    // The run ends: a game that has ended but not restarted yet counts as finished; one in
    // progress counts as quit once at least a second of it was played (a start and an
    // immediate quit is no game). A restart mid-game (from the pause menu) counts the same.
    void quit();

    // The last game's result under the title, fading, while it is shown.
    std::vector<HudNotice> notices() const;
    // The pause menu's lines: the last game's result, then the records.
    std::vector<std::string> recordLines() const { return ::recordLines(lastGame_, records_); }

    const PlayerRecords& records() const { return records_; }
    const std::optional<GameResult>& lastGame() const { return lastGame_; }

private:
    void count(const GameResult& result);

    PlayerRecords records_;
    Save save_;
    bool saveFailed_ = false; // said once per run
    std::optional<GameSnapshot> last_;  // the previous frame's
    std::optional<GameResult> ended_;   // this game's result once it is over, until the restart
    int survivalSeconds_ = 0;
    std::optional<GameResult> lastGame_;
    double noticeAge_ = 0.0;
    bool quit_ = false;
};
