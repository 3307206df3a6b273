// The working part of a SoundEngine that has a device. Member order is release order in
// reverse: streams first, then effect sources, then the buffers they played, then the device.
#pragma once

#include "audio/AudioDevice.h"
#include "audio/ClipCache.h"
#include "audio/EffectPool.h"
#include "audio/SoundEngine.h"
#include "audio/StreamFeeder.h"
#include "audio/Voice.h"

#include <memory>
#include <string>

namespace audio::detail {

class EngineCore {
public:
    // Null when no device could be opened.
    static std::unique_ptr<EngineCore> open(const SoundEngineOptions& options);

    EngineCore(AudioDevice device, const SoundEngineOptions& options);
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // The playing sound, or null when it cannot be heard.
    std::shared_ptr<Voice> play(const std::string& fileName, bool loop, float gain);
    void preload(const std::string& fileName) { clips_.get(fileName); }
    void update() { effects_.reclaimFinished(); }
    void setPaused(bool paused)
    {
        effects_.setPaused(paused);
        feeder_->setPaused(paused);
    }

private:
    AudioDevice device_;
    ClipCache clips_;
    EffectPool effects_;
    std::shared_ptr<StreamFeeder> feeder_;
};

} // namespace audio::detail
