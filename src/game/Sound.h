// The game's sound cues on top of the audio layer: which file, looping or not, kept or not.
#pragma once

#include "audio/PlacedSound.h"
#include "core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {
class SoundEngine;
class Sound;
} // namespace audio

namespace sound {
inline constexpr const char* BackgroundMusic = "assets/audio/Background.mp3";
inline constexpr const char* WinMusic = "assets/audio/WinMusic.mp3";
inline constexpr const char* StoneRolling = "assets/audio/StoneRolling.mp3";
inline constexpr const char* GhostHit1 = "assets/audio/GhostHit_1.mp3";
inline constexpr const char* GhostHit2 = "assets/audio/GhostHit_2.mp3";
inline constexpr const char* GhostHit3 = "assets/audio/GhostHit_3.mp3";
inline constexpr const char* CollectItem = "assets/audio/CollectItem.mp3";
inline constexpr const char* GhostVoice = "assets/audio/GhostVoice.mp3";
} // namespace sound

// One game's cues on its sound engine (none: every cue is silent, but still counted). Main
// thread only.
class GameSounds {
public:
    explicit GameSounds(audio::SoundEngine* engine = nullptr) : engine_(engine) {}

    // Reads every cue's file at start-up: a missing or broken one is named then, not the first
    // time the player would have heard it, and no first play stalls a frame on decoding.
    void preload();
    // Looping, kept: the caller stops it when the game ends.
    std::shared_ptr<audio::Sound> playBackgroundMusic();
    void playWinMusic();
    // Starts a new rumble only when none is playing, letting go of a finished one first.
    void playStoneRolling();
    void playGhostHit(int livesBefore);
    void playCollectItem();
    // Falling onto the catch plane: the same sound as the fatal ghost hit.
    void playFall();

    // The risen ghosts' voices, heard from listener: a voice starts for each ghost that has
    // risen since (ghosts come in rising order), each goes where its ghost is now, faded in the
    // mist, and all hold while the ghosts are frozen. Then the listener moves.
    void placeGhostVoices(const audio::Listener& listener, const std::vector<vec3>& ghosts, bool frozen);
    // The game is over: no voice until ghosts rise again.
    void stopGhostVoices() { ghostVoices_.clear(); }
    std::size_t ghostVoiceCount() const { return ghostVoices_.size(); }

    // How often the game asked for a file, heard or not: a missing sound is either the game's
    // decision or the file's fault, and this tells which.
    int timesPlayed(std::string_view file) const;

private:
    std::shared_ptr<audio::Sound> play(const char* file, bool loop, bool track, bool music = false);

    audio::SoundEngine* engine_;
    // The stone rumble playing now (or finished, or null); at most one plays at a time.
    std::shared_ptr<audio::Sound> stoneSound_;
    std::map<std::string, int, std::less<>> tally_;
    // One per risen ghost, in rising order; null for a ghost whose voice cannot be heard.
    std::vector<std::unique_ptr<audio::PlacedSound>> ghostVoices_;
};

// Stops and lets go of a kept sound; a null handle is left alone.
void stopAndDrop(std::shared_ptr<audio::Sound>& sound);
// The hit sound by the lives the player had before the hit: 4 or 3, 2, 1; none otherwise.
const char* ghostHitSound(int livesBefore);
