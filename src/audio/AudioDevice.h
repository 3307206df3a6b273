// The default output device and its context, owned together. Where OpenAL offers it, the
// context is current only on the threads that use it (the opening thread and the music feeder),
// so two engines in one process (two games, say) never take each other's context.
#pragma once

#include "audio/Hrtf.h"

#include <AL/alc.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace audio::detail {

struct DeviceRequest {
    Hrtf hrtf = Hrtf::Auto;
    // An in-memory device that mixes only when render() asks, as fast as the CPU allows
    // (tests): 32-bit float stereo at this rate. 0: the default output device.
    int loopbackRate = 0;
};

class AudioDevice {
public:
    // Nothing when there is no device, or it will not give us a current context. The context is
    // current on the calling thread.
    static std::optional<AudioDevice> open(const DeviceRequest& request = {});

    // What the device does, in a few words: its sources and whether it mixes with an HRTF, and why.
    std::string describe(Hrtf asked) const;
    // Sources the device gives for mono and for stereo sounds.
    int monoSources() const;
    int stereoSources() const;

    // A loopback device's next frames, interleaved stereo floats (2 * frames values). Nothing
    // on an ordinary device.
    void render(float* out, std::size_t frames) const;

    // Makes the context current on the calling thread (another thread that plays or streams).
    void useOnThisThread() const;
    // The calling thread lets go of it again before it ends.
    void leaveThisThread() const;

    ~AudioDevice();
    AudioDevice(AudioDevice&& other) noexcept
        : device_(std::exchange(other.device_, nullptr)), context_(std::exchange(other.context_, nullptr)),
          setThreadContext_(other.setThreadContext_), render_(other.render_)
    {
    }
    AudioDevice& operator=(AudioDevice&&) = delete;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    using SetThreadContext = ALCboolean(ALC_APIENTRY*)(ALCcontext*);
    using RenderSamples = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
    AudioDevice(ALCdevice* device, ALCcontext* context, SetThreadContext setThreadContext, RenderSamples render)
        : device_(device), context_(context), setThreadContext_(setThreadContext), render_(render)
    {
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    // Null where the library has no per-thread context: the context is then the process's.
    SetThreadContext setThreadContext_ = nullptr;
    RenderSamples render_ = nullptr; // loopback devices only
};

} // namespace audio::detail
