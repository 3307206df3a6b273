#include "audio/SoundEngine.h"

#include "audio/StreamFeeder.h"
#include "audio/Voice.h"

namespace audio {

Sound::Sound(std::shared_ptr<detail::Voice> voice) : voice_(std::move(voice)) {}

Sound::~Sound() = default;

void Sound::stop()
{
    if (!voice_ || voice_->finished.load())
        return;
    voice_->stopRequested.store(true);
    if (voice_->stream) {
        if (auto feeder = voice_->feeder.lock())
            feeder->wake();
        return;
    }
    // Not finished, so the source is still this sound's (the pool marks a voice finished
    // before its source plays anything else).
    alSourceStop(voice_->effectSource);
    voice_->finished.store(true);
}

bool Sound::isFinished() const
{
    if (!voice_ || voice_->finished.load() || voice_->stopRequested.load())
        return true;
    if (voice_->stream)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice_->effectSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED)
        voice_->finished.store(true);
    return voice_->finished.load();
}

} // namespace audio
