// One streamed sound: its own source with a few queued buffers, refilled from a StreamedClip
// as they are played. Made, refilled and destroyed on the feeder thread only.
#pragma once

#include "audio/AlBuffer.h"
#include "audio/AlSource.h"
#include "audio/StreamedClip.h"
#include "audio/Voice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio::detail {

class MusicStream {
public:
    // About 0.19 s per buffer at 44.1 kHz; four of them ride out a feeder starved by a busy
    // machine, and stopping never waits for them.
    static constexpr std::size_t bufferFrames = 8192;
    static constexpr std::size_t bufferCount = 4;

    MusicStream(std::shared_ptr<StreamedClip> clip, bool loop, std::shared_ptr<Voice> voice);
    // Silences the source and marks the voice finished.
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Refills the buffers that have been played and restarts the source after an underrun;
    // while paused, holds the source where it is instead.
    // False once the stream is over: played out, stopped, or never able to start.
    bool service(bool paused);

    // How long the queued audio lasts, which bounds how long the feeder may sleep.
    double queuedSeconds() const;

private:
    bool start();
    bool fill(ALuint buffer);

    std::shared_ptr<StreamedClip> clip_;
    std::shared_ptr<Voice> voice_;
    bool loop_;
    std::size_t cursor_ = 0;
    bool exhausted_ = false;
    bool started_ = false;
    std::vector<std::int16_t> scratch_;
    // Declared before the source so the source (which holds them) goes first.
    std::array<AlBuffer, bufferCount> buffers_;
    AlSource source_;
};

} // namespace audio::detail
