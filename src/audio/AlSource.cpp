#include "audio/AlSource.h"

namespace audio::detail {

AlSource AlSource::generate()
{
    AlSource source;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0)
        return source;
    source.id_ = id;
    // Every sound is plain 2D: at the listener, never faded by distance.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

void AlSource::reset()
{
    if (id_ == 0)
        return;
    alSourceStop(id_);
    alSourcei(id_, AL_BUFFER, 0);
    alDeleteSources(1, &id_);
    id_ = 0;
}

} // namespace audio::detail
