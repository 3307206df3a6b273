// What a Sound handle shares with the engine about one playing sound. The engine keeps its own
// reference while the sound plays, so dropping the handle never cuts a sound short, and marks
// it finished before it lets go of the source, so a handle never touches a source that has
// moved on to another sound, or one that no longer exists.
#pragma once

#include <AL/al.h>

#include <atomic>
#include <memory>

namespace audio::detail {

class StreamFeeder;

struct Voice {
    Voice(bool isStream, float volume) : stream(isStream), gain(volume) {}

    const bool stream;
    const float gain; // the source's loudness, 0..1, set before it starts
    // Set by whoever ends the sound: the effect pool (main thread) or the feeder thread.
    std::atomic<bool> finished{false};
    // Set by Sound::stop on the main thread; the feeder silences a stream when it sees it.
    std::atomic<bool> stopRequested{false};

    // Effects: the pool's source playing this sound while it is not finished. Main thread only.
    ALuint effectSource = 0;
    // Streams: woken on stop so the music goes quiet at once rather than at the next refill.
    std::weak_ptr<StreamFeeder> feeder;
};

} // namespace audio::detail
