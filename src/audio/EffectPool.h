// The sources effects play on. Sounds overlap freely up to the pool's size; when every source
// is busy with a sound still playing, a new effect is skipped rather than cutting one off.
#pragma once

#include "audio/AlSource.h"
#include "audio/Voice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio::detail {

class EffectPool {
public:
    // Fewer sources than asked for when OpenAL runs out.
    explicit EffectPool(std::size_t size);
    // Ends every sound still playing; their handles then read as finished.
    ~EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // Starts buffer on a free source; null when none is free.
    std::shared_ptr<Voice> play(ALuint buffer, bool loop, float gain);

    // Frees the sources whose sounds have ended.
    void reclaimFinished();

    // Pauses the sources playing (and any started from now on) or plays them on again.
    void setPaused(bool paused);

private:
    struct Slot {
        AlSource source;
        std::shared_ptr<Voice> voice; // null while the source is free
        std::uint64_t startedAt = 0;
        bool held = false; // paused by setPaused, to be played on at resume
    };

    static bool hasEnded(const Slot& slot);
    static void release(Slot& slot);
    Slot* freeSlot();

    std::vector<Slot> slots_;
    std::uint64_t plays_ = 0;
    bool paused_ = false;
};

} // namespace audio::detail
