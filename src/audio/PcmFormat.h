// The shape of decoded samples: always signed 16-bit, interleaved.
#pragma once

#include <AL/al.h>

namespace audio::detail {

struct PcmFormat {
    long rate = 0;
    int channels = 0;

    ALenum alFormat() const { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }
};

} // namespace audio::detail
