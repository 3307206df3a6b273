// Where the player hears a ghost: one geometry for the voices and the captions. The listener
// is the camera (its eye, its front and its up); a ghost's voice follows OpenAL's inverse
// distance model, clamped, and fades out in the mist, where the ghost itself is hidden.
#pragma once

#include "audio/PlacedSound.h"
#include "core/Math.h"

#include <cstddef>

class Camera;

namespace ghostvoice {
// Full loudness up to 3 units; 3/d beyond (about -16.5 dB at 20); no quieter past 40.
inline constexpr float ReferenceDistance = 3.0f;
inline constexpr float Rolloff = 1.0f;
inline constexpr float MaxDistance = 40.0f;
// The mist hides everything past about 38 units: the voice fades out over the last stretch.
inline constexpr float MistFadeStart = 30.0f;
inline constexpr float MistEnd = 38.0f;
// The voice file's length (it loops): a start anywhere before its end.
inline constexpr float VoiceSeconds = 3.6f;
} // namespace ghostvoice

audio::Listener listenerAt(const Camera& camera);

// A ghost relative to the listener: how far, and which way on the listener's own axes.
struct Heard {
    float distance = 0.0f;
    float right = 0.0f; // > 0: to the right
    float ahead = 0.0f; // > 0: in front
};
Heard hear(const audio::Listener& listener, vec3 position);

// "ahead", "behind you", "to the left" or "to the right": the quarter the ghost is heard in.
const char* directionWords(const Heard& heard);

// The voice's loudness on top of the distance model: 1 up to the mist's edge, 0 past the mist.
float mistFade(float distance);

// The distance model's loudness at a distance, as OpenAL applies it (1 up to the reference).
float distanceGain(float distance);

// The nth ghost's voice: its own pitch and start in the loop, so voices do not phase.
audio::Placement ghostVoicePlacement(std::size_t ghost, vec3 position);
