#include "app/RecordKeeper.h"

#include "core/Log.h"

#include <algorithm>
#include <utility>

namespace {

GameResult resultOf(const GameSnapshot& s, int survivalSeconds, bool finished)
{
    GameResult r;
    // A win is the whole countdown; the survival timer's last published second may lag it.
    r.seconds = s.playerWon && finished ? survivalSeconds : std::min(s.elapsedSeconds, survivalSeconds);
    r.lives = std::max(0, s.lives);
    r.ghosts = s.ghostsSpawned;
    r.won = s.playerWon && finished;
    r.finished = finished;
    return r;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

} // namespace

RecordKeeper::RecordKeeper(PlayerRecords records, Save save) : records_(records), save_(std::move(save)) {}

void RecordKeeper::observe(const GameSnapshot& snapshot, int survivalSeconds, double frameSeconds)
{
    survivalSeconds_ = survivalSeconds;
    if (last_ && snapshot.game != last_->game) {
        // A restart without an end (a restart asked for mid-game) abandons the game, as a quit.
        if (ended_)
            count(*ended_);
        else if (last_->elapsedSeconds >= 1)
            count(resultOf(*last_, survivalSeconds, false));
        ended_.reset();
        noticeAge_ = 0.0;
    } else if (!snapshot.paused) {
        noticeAge_ += frameSeconds;
    }
    // The frame the game is over holds its result: the timers may still move it during the
    // half second before the restart.
    if (snapshot.gameOver && !ended_)
        ended_ = resultOf(snapshot, survivalSeconds, true);
    last_ = snapshot;
}

void RecordKeeper::quit()
{
    if (quit_)
        return;
    quit_ = true;
    if (ended_)
        count(*ended_);
    else if (last_ && last_->elapsedSeconds >= 1)
        count(resultOf(*last_, survivalSeconds_, false));
    ended_.reset();
}

void RecordKeeper::count(const GameResult& result)
{
    std::string why;
    if (save_) {
        RecordsUpdate update = save_(result);
        why = std::move(update.error);
        if (why.empty()) {
            records_ = update.records;
            lastGame_ = update.result;
        }
    }
    if (!save_ || !why.empty())
        lastGame_ = addResult(records_, result);
    core::printLine("Records: " + joined(resultLines(*lastGame_)));
    if (!why.empty() && !saveFailed_) {
        saveFailed_ = true;
        core::printLine("Cannot save records " + why + "; the game plays on");
    }
}

std::vector<HudNotice> RecordKeeper::notices() const
{
    std::vector<HudNotice> shown;
    // A game's own end screen has the middle of the picture to itself.
    if (!lastGame_ || noticeAge_ >= NoticeSeconds || (last_ && last_->gameOver))
        return shown;
    const float alpha = static_cast<float>(std::clamp((NoticeSeconds - noticeAge_) / FadeSeconds, 0.0, 1.0));
    for (std::string& line : resultLines(*lastGame_))
        shown.push_back({std::move(line), HudNotice::Place::UnderTitle, alpha});
    return shown;
}
