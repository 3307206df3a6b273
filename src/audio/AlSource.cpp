#include "audio/AlSource.h"

namespace audio::detail {

ALuint AlSourceTraits::generate()
{
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Every sound is plain 2D: at the listener, never faded by distance.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    return id;
}

void AlSourceTraits::destroy(ALuint id)
{
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

} // namespace audio::detail
