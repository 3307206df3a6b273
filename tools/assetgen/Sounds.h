#pragma once
// The game's eight sound files, synthesised here.
#include "Synth.h"

namespace assetgen {

Track makeBackgroundMusic(); // 64 s stereo loop, D minor drones, pads and a sparse bell melody
Track makeWinMusic();        // 5.5 s stereo brass fanfare in D major
Track makeStoneRolling();    // 1.6 s rumble
Track makeGhostHit(int severity); // 1, 2, 3 (the fatal one)
Track makeCollectItem();     // bright three-note chime
Track makeGhostVoice();      // 3.6 s mono loop: a slow breathy moan, placed at each ghost

// Every file is matched to this loudness (loudest 400 ms), peaks kept under the ceiling.
inline constexpr float kLoudnessDb = -17.0f;
inline constexpr float kPeakCeiling = 0.84f;

} // namespace assetgen
