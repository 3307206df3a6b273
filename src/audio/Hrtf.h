// How the device is asked to mix for headphones: left to OpenAL Soft (its configuration and
// what it knows of the output), or asked for on or off.
#pragma once

namespace audio {

enum class Hrtf { Auto, On, Off };

} // namespace audio
