// The default output device and the context that makes it current, owned together.
#pragma once

#include <AL/alc.h>

#include <optional>
#include <utility>

namespace audio::detail {

class AudioDevice {
public:
    // Nothing when there is no device, or it will not give us a current context.
    static std::optional<AudioDevice> open();

    ~AudioDevice();
    AudioDevice(AudioDevice&& other) noexcept
        : device_(std::exchange(other.device_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}
    AudioDevice& operator=(AudioDevice&&) = delete;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    AudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

} // namespace audio::detail
