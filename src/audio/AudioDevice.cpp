/*
 * Opens an OpenAL device with one context, makes that context current and reports how the device
 * mixes. open() takes the steps in order and hands the handles to an AudioDevice only once the
 * context is current; until then it closes them itself. The per-thread function it looks up
 * decides whether useOnThisThread and leaveThisThread do anything, and the destructor lets go of
 * the context before closing the device.
 */
#include "audio/AudioDevice.h"

#include <AL/alext.h>

#include <vector>

namespace audio::detail {

namespace {

using LoopbackOpen = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);

// The context's attributes: the loopback format, and the HRTF request when the player made one
// (none at all on Auto, so the default device is opened exactly as it always was).
std::vector<ALCint> contextAttributes(ALCdevice* device, const DeviceRequest& request)
{
    std::vector<ALCint> attributes;
    if (request.loopbackRate > 0)
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, request.loopbackRate});
    if (request.hrtf != Hrtf::Auto && alcIsExtensionPresent(device, "ALC_SOFT_HRTF") == ALC_TRUE)
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, request.hrtf == Hrtf::On ? ALC_TRUE : ALC_FALSE});
    // OpenAL reads key and value pairs up to a 0, so Auto on the default device gives just {0}.
    attributes.push_back(0);
    return attributes;
}

} // namespace

std::optional<AudioDevice> AudioDevice::open(const DeviceRequest& request)
{
    ALCdevice* device = nullptr;
    RenderSamples render = nullptr;
    if (request.loopbackRate > 0) {
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
            return std::nullopt;
        const auto loopbackOpen = reinterpret_cast<LoopbackOpen>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<RenderSamples>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        // Both functions are needed: if either lookup gives null, nothing is opened and device
        // stays null for the check below.
        device = loopbackOpen && render ? loopbackOpen(nullptr) : nullptr;
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device)
        return std::nullopt;
    const std::vector<ALCint> attributes = contextAttributes(device, request);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    SetThreadContext setThreadContext = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE)
        setThreadContext = reinterpret_cast<SetThreadContext>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    // A null context must not reach these calls: making null current is a valid request that
    // clears the current context, and would count as success.
    const bool current = context && (setThreadContext ? setThreadContext(context) : alcMakeContextCurrent(context)) == ALC_TRUE;
    if (!current) {
        // The context goes before its device, because OpenAL refuses to close a device that still
        // has one.
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return std::nullopt;
    }
    return AudioDevice(device, context, setThreadContext, render);
}

int AudioDevice::monoSources() const
{
    ALCint count = 0;
    alcGetIntegerv(device_, ALC_MONO_SOURCES, 1, &count);
    return count;
}

int AudioDevice::stereoSources() const
{
    ALCint count = 0;
    alcGetIntegerv(device_, ALC_STEREO_SOURCES, 1, &count);
    return count;
}

std::string AudioDevice::describe(Hrtf asked) const
{
    std::string line = std::to_string(monoSources()) + " mono and " + std::to_string(stereoSources())
        + " stereo sources; ";
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF") != ALC_TRUE)
        return line + "HRTF off (this OpenAL has no HRTF support)";
    // Starts as disabled, so a query that writes nothing ends in the default case below.
    ALCint status = ALC_HRTF_DISABLED_SOFT;
    alcGetIntegerv(device_, ALC_HRTF_STATUS_SOFT, 1, &status);
    const ALCchar* name = alcGetString(device_, ALC_HRTF_SPECIFIER_SOFT);
    const std::string with = name && *name ? std::string(", ") + name : std::string();
    switch (status) {
    case ALC_HRTF_ENABLED_SOFT:
        return line + "HRTF on (" + (asked == Hrtf::On ? "asked for in the settings" : "OpenAL Soft's choice") + with + ")";
    case ALC_HRTF_HEADPHONES_DETECTED_SOFT: return line + "HRTF on (headphones detected" + with + ")";
    case ALC_HRTF_REQUIRED_SOFT: return line + "HRTF on (required by OpenAL Soft's configuration" + with + ")";
    case ALC_HRTF_DENIED_SOFT: return line + "HRTF off (denied by OpenAL Soft's configuration)";
    case ALC_HRTF_UNSUPPORTED_FORMAT_SOFT: return line + "HRTF off (the output is not 44.1 or 48 kHz stereo)";
    // Plain disabled carries no reason of its own, so the sentence is chosen by what the player
    // asked for.
    default:
        return line + "HRTF off ("
            + (asked == Hrtf::Off ? "turned off in the settings"
                                        : asked == Hrtf::On ? "no HRTF data for this output's rate"
                                                                  : "OpenAL Soft's choice for this output; hrtf = on asks for it")
            + ")";
    }
}

void AudioDevice::render(float* out, std::size_t frames) const
{
    if (render_ && device_)
        render_(device_, out, static_cast<ALCsizei>(frames));
}

void AudioDevice::useOnThisThread() const
{
    // Without per-thread contexts this does nothing: the context open() made current already
    // serves the whole process.
    if (setThreadContext_ && context_)
        setThreadContext_(context_);
}

void AudioDevice::leaveThisThread() const
{
    // Compares first, so a thread that has since made another engine's context current keeps it.
    if (setThreadContext_ && context_ && alcGetCurrentContext() == context_)
        setThreadContext_(nullptr);
}

AudioDevice::~AudioDevice()
{
    // A moved-from object holds null handles, so it skips both blocks and only the new owner
    // closes the device.
    if (context_) {
        leaveThisThread();
        // Covers the process-wide context, which leaveThisThread leaves alone when there is no
        // per-thread function.
        if (alcGetCurrentContext() == context_)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

} // namespace audio::detail
