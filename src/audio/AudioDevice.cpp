#include "audio/AudioDevice.h"

namespace audio::detail {

std::optional<AudioDevice> AudioDevice::open()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return std::nullopt;
    ALCcontext* context = alcCreateContext(device, nullptr);
    SetThreadContext setThreadContext = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE)
        setThreadContext = reinterpret_cast<SetThreadContext>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    const bool current = context && (setThreadContext ? setThreadContext(context) : alcMakeContextCurrent(context)) == ALC_TRUE;
    if (!current) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return std::nullopt;
    }
    return AudioDevice(device, context, setThreadContext);
}

void AudioDevice::useOnThisThread() const
{
    if (setThreadContext_ && context_)
        setThreadContext_(context_);
}

void AudioDevice::leaveThisThread() const
{
    if (setThreadContext_ && context_ && alcGetCurrentContext() == context_)
        setThreadContext_(nullptr);
}

AudioDevice::~AudioDevice()
{
    if (context_) {
        leaveThisThread();
        if (alcGetCurrentContext() == context_)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

} // namespace audio::detail
