// The working part of a SoundEngine that has a device. Member order is release order in
// reverse: streams first, then effect sources, then the buffers they played, then the device.
#pragma once

#include "audio/AudioDevice.h"
#include "audio/ClipCache.h"
#include "audio/EffectPool.h"
#include "audio/PlacedSound.h"
#include "audio/PlacedVoice.h"
#include "audio/SoundEngine.h"
#include "audio/StreamFeeder.h"
#include "audio/Voice.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace audio::detail {

class EngineCore {
public:
    // Null when no device could be opened.
    static std::unique_ptr<EngineCore> open(const SoundEngineOptions& options);

    EngineCore(AudioDevice device, const SoundEngineOptions& options);
    const AudioDevice& device() const { return device_; }
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // The playing sound, or null when it cannot be heard.
    std::shared_ptr<Voice> play(const std::string& fileName, bool loop, float gain);
    // A looping mono file at a place, on a source of its own; null when it cannot be placed.
    std::shared_ptr<PlacedVoice> playPlaced(const std::string& fileName, const Placement& placement, float gain);
    void setListener(const Listener& listener);
    void preload(const std::string& fileName) { clips_.get(fileName); }
    void update();
    void setPaused(bool paused);

private:
    bool paused_ = false;
    // Every placed sound still held by a handle; the engine silences them at pause and
    // takes their sources back when it closes.
    std::vector<std::weak_ptr<PlacedVoice>> placed_;
    AudioDevice device_;
    ClipCache clips_;
    EffectPool effects_;
    std::shared_ptr<StreamFeeder> feeder_;
};

} // namespace audio::detail
