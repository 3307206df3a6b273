/*
 * Passes its owner's wishes to the shared voice's source, and does nothing to the sound once the
 * engine has taken that source back.
 */
#include "audio/PlacedSound.h"

#include "audio/PlacedVoice.h"

#include <algorithm>

namespace audio {

PlacedSound::PlacedSound(std::shared_ptr<detail::PlacedVoice> voice) : voice_(std::move(voice)) {}

PlacedSound::~PlacedSound()
{
    if (voice_ && voice_->source)
        alSourceStop(voice_->source.id());
}

void PlacedSound::moveTo(vec3 position)
{
    if (voice_->source)
        alSource3f(voice_->source.id(), AL_POSITION, position.x, position.y, position.z);
}

void PlacedSound::setFade(float fade)
{
    // Scales the starting volume, not the last gain: volume 0.8 at fade 0.5 gives 0.4, and a fade
    // of 2 counts as 1.
    if (voice_->source)
        alSourcef(voice_->source.id(), AL_GAIN, voice_->volume * std::clamp(fade, 0.0f, 1.0f));
}

void PlacedSound::hold(bool held)
{
    if (voice_->heldByOwner == held)
        return;
    voice_->heldByOwner = held;
    voice_->apply();
}

bool PlacedSound::isHeld() const { return voice_->heldByOwner; }

} // namespace audio
