// One OpenAL source, owned. Destroying it stops it and lets go of its buffers first, so the
// buffers it played can be deleted afterwards.
#pragma once

#include "audio/AlName.h"

namespace audio::detail {

struct AlSourceTraits {
    static ALuint generate();
    static void destroy(ALuint id);
};
using AlSource = AlName<AlSourceTraits>;

} // namespace audio::detail
