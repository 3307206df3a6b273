// A looping sound at a place in the world, heard from the listener through a distance model:
// OpenAL's inverse distance, clamped (full loudness up to referenceDistance, then
// referenceDistance / (referenceDistance + rolloff * (d - referenceDistance)), no quieter past
// maxDistance). Only mono files are placed; OpenAL Soft pans them (or mixes them through an
// HRTF). Made by SoundEngine::playPlaced; main thread only.
#pragma once

#include "core/Math.h"

#include <memory>

namespace audio {

namespace detail {
struct PlacedVoice;
}

// Where sounds are heard from: a place and which way is ahead and up (need not be unit length).
struct Listener {
    vec3 position{0.0f};
    vec3 forward{0.0f, 0.0f, -1.0f};
    vec3 up{0.0f, 1.0f, 0.0f};
};

struct Placement {
    vec3 position{0.0f};
    float referenceDistance = 1.0f;
    float rolloff = 1.0f;
    float maxDistance = 1000.0f;
    float pitch = 1.0f;        // 0.5 .. 2: one octave down to one up (and as much faster)
    float startSeconds = 0.0f; // where in the file the loop starts
};

class PlacedSound {
public:
    explicit PlacedSound(std::shared_ptr<detail::PlacedVoice> voice);
    // Silences it.
    ~PlacedSound();
    PlacedSound(const PlacedSound&) = delete;
    PlacedSound& operator=(const PlacedSound&) = delete;

    void moveTo(vec3 position);
    // On top of the channel's loudness, 0..1: fades the sound without moving it.
    void setFade(float fade);
    // Held, it is silent and keeps its place in the sound; let go, it plays on from there
    // (unless the engine is paused, which holds it too).
    void hold(bool held);
    bool isHeld() const;

private:
    std::shared_ptr<detail::PlacedVoice> voice_;
};

} // namespace audio
