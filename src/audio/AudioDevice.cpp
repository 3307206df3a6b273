#include "audio/AudioDevice.h"

namespace audio::detail {

std::optional<AudioDevice> AudioDevice::open()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return std::nullopt;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Process-wide current context: our feeder thread uses it as well as the main thread.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return std::nullopt;
    }
    return AudioDevice(device, context);
}

AudioDevice::~AudioDevice()
{
    if (context_) {
        if (alcGetCurrentContext() == context_)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

} // namespace audio::detail
