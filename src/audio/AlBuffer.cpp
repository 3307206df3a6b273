/*
 * Makes and deletes single OpenAL buffers, clearing any older error first so it cannot pass for a
 * failed generation.
 */
#include "audio/AlBuffer.h"

namespace audio::detail {

ALuint AlBufferTraits::generate()
{
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    return alGetError() == AL_NO_ERROR ? id : 0;
}

void AlBufferTraits::destroy(ALuint id) { alDeleteBuffers(1, &id); }

} // namespace audio::detail
