/*
 * Cues from the game go through play(), which counts the request and hands the file to the engine
 * if there is one. One-off cues drop the returned handle, while the rumble keeps its own so that a
 * second one cannot overlap it. Ghost voices take a separate path: placeGhostVoices starts them
 * directly, then moves and fades them on later calls.
 */
#include "game/Sound.h"

#include "audio/SoundEngine.h"
#include "game/GhostHearing.h"

std::shared_ptr<audio::Sound> GameSounds::play(const char* file, bool loop, bool track, bool music)
{
    ++tally_[file];
    if (!engine_)
        return nullptr;
    return engine_->play2D(file, loop, track, music ? audio::Channel::Music : audio::Channel::Effects);
}

void GameSounds::preload()
{
    if (!engine_)
        return;
    for (const char* file : {sound::BackgroundMusic, sound::WinMusic, sound::StoneRolling, sound::GhostHit1,
                             sound::GhostHit2, sound::GhostHit3, sound::CollectItem, sound::GhostVoice})
        engine_->preload(file);
}

std::shared_ptr<audio::Sound> GameSounds::playBackgroundMusic() { return play(sound::BackgroundMusic, true, true, true); }

void GameSounds::playWinMusic() { play(sound::WinMusic, false, false, true); }

void GameSounds::playStoneRolling()
{
    if (stoneSound_ && !stoneSound_->isFinished())
        return;
    stoneSound_.reset();
    stoneSound_ = play(sound::StoneRolling, false, true);
}

void GameSounds::playGhostHit(int livesBefore)
{
    if (const char* file = ghostHitSound(livesBefore))
        play(file, false, false);
}

void GameSounds::playCollectItem() { play(sound::CollectItem, false, false); }

// Counted under the ghost hit's file, so timesPlayed cannot tell a fall from a fatal hit.
void GameSounds::playFall() { play(sound::GhostHit3, false, false); }

void GameSounds::placeGhostVoices(const audio::Listener& listener, const std::vector<vec3>& ghosts, bool frozen)
{
    // Index i is the i-th ghost in both lists: with 2 voices and 5 ghosts, voices 2, 3 and 4 start
    // here. A null is stored too, or this loop would never end without an engine.
    while (ghostVoices_.size() < ghosts.size()) {
        const std::size_t ghost = ghostVoices_.size();
        ++tally_[sound::GhostVoice];
        ghostVoices_.push_back(engine_ ? engine_->playPlaced(sound::GhostVoice, ghostVoicePlacement(ghost, ghosts[ghost]))
                                       : nullptr);
    }
    for (std::size_t ghost = 0; ghost < ghosts.size(); ++ghost) {
        audio::PlacedSound* voice = ghostVoices_[ghost].get();
        if (!voice)
            continue;
        voice->moveTo(ghosts[ghost]);
        voice->setFade(mistFade(hear(listener, ghosts[ghost]).distance));
        voice->hold(frozen);
    }
    if (engine_)
        engine_->setListener(listener);
}

int GameSounds::timesPlayed(std::string_view file) const
{
    const auto it = tally_.find(file);
    // Looking up with find adds no entry for a file nobody asked for.
    return it == tally_.end() ? 0 : it->second;
}

void stopAndDrop(std::shared_ptr<audio::Sound>& sound)
{
    if (!sound)
        return;
    sound->stop();
    sound.reset();
}

const char* ghostHitSound(int livesBefore)
{
    // With 5 or more lives the answer is null, and playGhostHit then neither plays nor counts
    // anything.
    switch (livesBefore) {
    case 4:
    case 3: return sound::GhostHit1;
    case 2: return sound::GhostHit2;
    case 1: return sound::GhostHit3;
    default: return nullptr;
    }
}
