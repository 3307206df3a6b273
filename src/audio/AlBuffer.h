// One OpenAL buffer, owned. It must outlive every source that still plays it.
#pragma once

#include "audio/AlName.h"

namespace audio::detail {

struct AlBufferTraits {
    static ALuint generate();
    static void destroy(ALuint id);
};
using AlBuffer = AlName<AlBufferTraits>;

} // namespace audio::detail
