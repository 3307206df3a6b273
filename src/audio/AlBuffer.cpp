#include "audio/AlBuffer.h"

namespace audio::detail {

AlBuffer AlBuffer::generate()
{
    AlBuffer buffer;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR)
        buffer.id_ = id;
    return buffer;
}

void AlBuffer::reset()
{
    if (id_ == 0)
        return;
    alDeleteBuffers(1, &id_);
    id_ = 0;
}

} // namespace audio::detail
