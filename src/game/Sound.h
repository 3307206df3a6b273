// The game's sound cues on top of the audio layer: which file, looping or not, kept or not.
// Every cue is played from the main thread. A null engine plays nothing.
#pragma once

#include <memory>
#include <string_view>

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
} // namespace sound

// Reads every cue's file at start-up: a missing or broken one is named then, not the first
// time the player would have heard it, and no first play stalls a frame on decoding.
void preloadSounds(audio::SoundEngine* engine);

// The stone rumble playing now (or finished, or null); at most one plays at a time.
extern std::shared_ptr<audio::Sound> stoneSound;

// Looping, kept: the caller stops it when the game ends.
std::shared_ptr<audio::Sound> playBackgroundMusic(audio::SoundEngine* engine);
// Stops and lets go of a kept sound; a null handle is left alone.
void stopAndDrop(std::shared_ptr<audio::Sound>& sound);
void playWinMusic(audio::SoundEngine* engine);
// Starts a new rumble only when none is playing, letting go of a finished one first.
void playStoneRolling(audio::SoundEngine* engine);
// The hit sound by the lives the player had before the hit: 4 or 3, 2, 1; none otherwise.
const char* ghostHitSound(int livesBefore);
void playGhostHit(audio::SoundEngine* engine, int livesBefore);
void playCollectItem(audio::SoundEngine* engine);
// Falling onto the catch plane: the same sound as the fatal ghost hit.
void playFall(audio::SoundEngine* engine);

// How often the game asked for a file this run, heard or not: a missing sound is either the
// game's decision or the file's fault, and this tells which.
int timesPlayed(std::string_view file);
void resetSoundTally();
