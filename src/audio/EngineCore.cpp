/*
 * Joins the device, the clip cache and the three ways a sound can play. play looks the file up and
 * sends a whole clip to the effect pool or a streamed one to the feeder, while playPlaced gives a
 * whole clip a looping source of its own. Pausing reaches all three, and paused_ is kept for
 * placed sounds started later. Placed voices belong to their handles; the engine only watches them
 * through weak pointers.
 */
#include "audio/EngineCore.h"

namespace audio::detail {

std::unique_ptr<EngineCore> EngineCore::open(const SoundEngineOptions& options)
{
    std::optional<AudioDevice> device = AudioDevice::open({options.hrtf, options.loopbackRate});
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
    // A handle can outlive the engine. Swapping in an empty source while the device is still open
    // leaves the handle with nothing to act on.
    for (const std::weak_ptr<PlacedVoice>& held : placed_)
        if (const std::shared_ptr<PlacedVoice> voice = held.lock())
            voice->source = AlSource();
}

std::shared_ptr<PlacedVoice> EngineCore::playPlaced(const std::string& fileName, const Placement& placement, float gain)
{
    const Clip& clip = clips_.get(fileName);
    // A streamed clip has no single buffer to loop, so it cannot be placed.
    if (!clip.whole)
        return nullptr;
    auto voice = std::make_shared<PlacedVoice>();
    voice->source = AlSource::generate();
    if (!voice->source)
        return nullptr;
    const ALuint source = voice->source.id();
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, placement.position.x, placement.position.y, placement.position.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, placement.referenceDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, placement.rolloff);
    alSourcef(source, AL_MAX_DISTANCE, placement.maxDistance);
    alSourcef(source, AL_PITCH, placement.pitch);
    alSourcef(source, AL_GAIN, gain);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(clip.whole.id()));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    // Taken when it first plays, whether now or after a hold.
    alSourcef(source, AL_SEC_OFFSET, placement.startSeconds);
    voice->volume = gain;
    // Set before apply, so that a sound placed during a pause does not start until resume.
    voice->heldByPause = paused_;
    voice->apply();
    // Dropped handles leave expired entries; clearing them here keeps the list from growing with
    // every sound placed.
    std::erase_if(placed_, [](const std::weak_ptr<PlacedVoice>& held) { return held.expired(); });
    placed_.push_back(voice);
    return voice;
}

void EngineCore::setListener(const Listener& listener)
{
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, listener.position.z);
    // OpenAL wants the forward vector first, then up: a default Listener gives 0, 0, -1, 0, 1, 0.
    const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                    listener.up.x,      listener.up.y,      listener.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Only pool sources are collected here; a placed source goes when its voice does.
void EngineCore::update() { effects_.reclaimFinished(); }

void EngineCore::setPaused(bool paused)
{
    paused_ = paused;
    effects_.setPaused(paused);
    feeder_->setPaused(paused);
    for (const std::weak_ptr<PlacedVoice>& held : placed_) {
        if (const std::shared_ptr<PlacedVoice> voice = held.lock()) {
            // Only the engine's own reason to hold is changed, so a sound its owner holds stays
            // silent after resume.
            voice->heldByPause = paused;
            voice->apply();
        }
    }
}

std::shared_ptr<Voice> EngineCore::play(const std::string& fileName, bool loop, float gain)
{
    const Clip& clip = clips_.get(fileName);
    if (clip.whole)
        return effects_.play(clip.whole.id(), loop, gain);
    // Neither whole nor streamed: there is nothing to play.
    if (!clip.streamed)
        return nullptr;
    auto voice = std::make_shared<Voice>(true, gain);
    // Set before the stream starts, so that stopping the sound can wake the feeder.
    voice->feeder = feeder_;
    feeder_->start(clip.streamed, loop, voice);
    return voice;
}

} // namespace audio::detail
