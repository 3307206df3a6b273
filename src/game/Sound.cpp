#include "game/Sound.h"

#include "audio/SoundEngine.h"

#include <map>
#include <string>

std::shared_ptr<audio::Sound> stoneSound;

namespace {

std::map<std::string, int, std::less<>>& tally()
{
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

std::shared_ptr<audio::Sound> play(audio::SoundEngine* engine, const char* file, bool loop, bool track,
                                   audio::Channel channel = audio::Channel::Effects)
{
    ++tally()[file];
    if (!engine)
        return nullptr;
    return engine->play2D(file, loop, track, channel);
}

} // namespace

std::shared_ptr<audio::Sound> playBackgroundMusic(audio::SoundEngine* engine)
{
    return play(engine, sound::BackgroundMusic, true, true, audio::Channel::Music);
}

void preloadSounds(audio::SoundEngine* engine)
{
    if (!engine)
        return;
    for (const char* file : {sound::BackgroundMusic, sound::WinMusic, sound::StoneRolling, sound::GhostHit1,
                             sound::GhostHit2, sound::GhostHit3, sound::CollectItem})
        engine->preload(file);
}

void stopAndDrop(std::shared_ptr<audio::Sound>& sound)
{
    if (!sound)
        return;
    sound->stop();
    sound.reset();
}

void playWinMusic(audio::SoundEngine* engine) { play(engine, sound::WinMusic, false, false, audio::Channel::Music); }

void playStoneRolling(audio::SoundEngine* engine)
{
    if (stoneSound && !stoneSound->isFinished())
        return;
    stoneSound.reset();
    stoneSound = play(engine, sound::StoneRolling, false, true);
}

const char* ghostHitSound(int livesBefore)
{
    switch (livesBefore) {
    case 4:
    case 3: return sound::GhostHit1;
    case 2: return sound::GhostHit2;
    case 1: return sound::GhostHit3;
    default: return nullptr;
    }
}

void playGhostHit(audio::SoundEngine* engine, int livesBefore)
{
    if (const char* file = ghostHitSound(livesBefore))
        play(engine, file, false, false);
}

void playCollectItem(audio::SoundEngine* engine) { play(engine, sound::CollectItem, false, false); }

void playFall(audio::SoundEngine* engine) { play(engine, sound::GhostHit3, false, false); }

int timesPlayed(std::string_view file)
{
    const auto it = tally().find(file);
    return it == tally().end() ? 0 : it->second;
}

void resetSoundTally() { tally().clear(); }
