#include "audio/EngineCore.h"

namespace audio::detail {

std::unique_ptr<EngineCore> EngineCore::open(const SoundEngineOptions& options)
{
    std::optional<AudioDevice> device = AudioDevice::open();
    if (!device)
        return nullptr;
    return std::make_unique<EngineCore>(std::move(*device), options);
}

EngineCore::EngineCore(AudioDevice device, const SoundEngineOptions& options)
    : device_(std::move(device)), clips_(options.streamLongerThanSeconds), effects_(options.effectSources),
      // Started now, not with the first music, so that play never pays for a new thread.
      feeder_(std::make_shared<StreamFeeder>(device_))
{
}

EngineCore::~EngineCore()
{
    // The feeder's thread must be gone before anything it touches is.
    feeder_.reset();
}

std::shared_ptr<Voice> EngineCore::play(const std::string& fileName, bool loop, float gain)
{
    const Clip& clip = clips_.get(fileName);
    if (clip.whole)
        return effects_.play(clip.whole.id(), loop, gain);
    if (!clip.streamed)
        return nullptr;
    auto voice = std::make_shared<Voice>(true, gain);
    voice->feeder = feeder_;
    feeder_->start(clip.streamed, loop, voice);
    return voice;
}

} // namespace audio::detail
