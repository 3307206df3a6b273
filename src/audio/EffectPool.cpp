/*
 * Plays whole buffers on a fixed set of OpenAL sources, one voice to a slot. play takes a slot
 * from freeSlot, starts its source and shares the new voice with the caller; a slot with a voice
 * is taken until release clears it. Ended sounds give their slots back in reclaimFinished, or in
 * freeSlot when no slot is empty.
 */
#include "audio/EffectPool.h"

namespace audio::detail {

EffectPool::EffectPool(std::size_t size)
{
    slots_.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        AlSource source = AlSource::generate();
        if (!source)
            break;
        slots_.push_back(Slot{std::move(source), nullptr, 0});
    }
}

EffectPool::~EffectPool()
{
    for (Slot& slot : slots_) {
        if (slot.voice)
            alSourceStop(slot.source.id());
        release(slot);
    }
}

// Needs a slot with a voice. A paused source has not ended, so a held sound keeps its slot.
bool EffectPool::hasEnded(const Slot& slot)
{
    if (slot.voice->finished.load())
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source.id(), AL_SOURCE_STATE, &state);
    return state != AL_PLAYING && state != AL_PAUSED;
}

void EffectPool::release(Slot& slot)
{
    if (!slot.voice)
        return;
    // Marked before the source can play anything else, so that an old handle's stop cannot silence
    // the next sound.
    slot.voice->finished.store(true);
    slot.voice->effectSource = 0;
    slot.voice.reset();
    slot.held = false;
}

EffectPool::Slot* EffectPool::freeSlot()
{
    // A slot never used has startedAt 0 and goes first, since plays count from 1. release keeps
    // the number, so after that the earliest start wins.
    Slot* oldest = nullptr;
    for (Slot& slot : slots_) {
        if (!slot.voice && (!oldest || slot.startedAt < oldest->startedAt))
            oldest = &slot;
    }
    if (oldest)
        return oldest;
    // Every source has had a sound: take the one whose sound started longest ago among
    // those that have ended.
    for (Slot& slot : slots_) {
        if (hasEnded(slot) && (!oldest || slot.startedAt < oldest->startedAt))
            oldest = &slot;
    }
    if (oldest)
        release(*oldest);
    return oldest;
}

std::shared_ptr<Voice> EffectPool::play(ALuint buffer, bool loop, float gain)
{
    Slot* slot = freeSlot();
    if (!slot)
        return nullptr;
    const ALuint source = slot->source.id();
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
    // Played first, then paused: pausing a source that never started does nothing, and hasEnded
    // would take it for ended.
    if (paused_) {
        alSourcePause(source);
        slot->held = true;
    }

    slot->voice = std::make_shared<Voice>(false, gain);
    slot->voice->effectSource = source;
    slot->startedAt = ++plays_;
    return slot->voice;
}

void EffectPool::reclaimFinished()
{
    for (Slot& slot : slots_) {
        if (slot.voice && hasEnded(slot))
            release(slot);
    }
}

void EffectPool::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    for (Slot& slot : slots_) {
        if (!slot.voice)
            continue;
        // An ended sound marked as held would play again from its beginning at resume.
        if (paused && !hasEnded(slot)) {
            alSourcePause(slot.source.id());
            slot.held = true;
        } else if (!paused && slot.held) {
            alSourcePlay(slot.source.id());
            slot.held = false;
        }
    }
}

} // namespace audio::detail
