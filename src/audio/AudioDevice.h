// The default output device and its context, owned together. Where OpenAL offers it, the
// context is current only on the threads that use it (the opening thread and the music feeder),
// so two engines in one process (two games, say) never take each other's context.
#pragma once

#include <AL/alc.h>

#include <optional>
#include <utility>

namespace audio::detail {

class AudioDevice {
public:
    // Nothing when there is no device, or it will not give us a current context. The context is
    // current on the calling thread.
    static std::optional<AudioDevice> open();

    // Makes the context current on the calling thread (another thread that plays or streams).
    void useOnThisThread() const;
    // The calling thread lets go of it again before it ends.
    void leaveThisThread() const;

    ~AudioDevice();
    AudioDevice(AudioDevice&& other) noexcept
        : device_(std::exchange(other.device_, nullptr)), context_(std::exchange(other.context_, nullptr)),
          setThreadContext_(other.setThreadContext_)
    {
    }
    AudioDevice& operator=(AudioDevice&&) = delete;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    using SetThreadContext = ALCboolean(ALC_APIENTRY*)(ALCcontext*);
    AudioDevice(ALCdevice* device, ALCcontext* context, SetThreadContext setThreadContext)
        : device_(device), context_(context), setThreadContext_(setThreadContext)
    {
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    // Null where the library has no per-thread context: the context is then the process's.
    SetThreadContext setThreadContext_ = nullptr;
};

} // namespace audio::detail
