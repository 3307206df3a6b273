/*
 * Brings the source into line with the two hold flags.
 */
#include "audio/PlacedVoice.h"

namespace audio::detail {

void PlacedVoice::apply()
{
    if (!source)
        return;
    ALint state = AL_INITIAL;
    alGetSourcei(source.id(), AL_SOURCE_STATE, &state);
    const bool play = !heldByOwner && !heldByPause;
    // Playing a source that already plays would restart it from the beginning, so the state is
    // checked first.
    if (play && state != AL_PLAYING)
        alSourcePlay(source.id());
    else if (!play && state == AL_PLAYING)
        alSourcePause(source.id());
}

} // namespace audio::detail
