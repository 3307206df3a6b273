/*
 * The public face of audio, which forwards calls to an EngineCore and turns its failures into
 * silence. A null core_ is silent mode, so each method that needs the core checks it first.
 * Exceptions thrown while opening, loading or starting sounds are caught here, and the caller gets
 * null or nothing instead.
 */
#include "audio/SoundEngine.h"

#include "audio/EngineCore.h"
#include "core/Log.h"

#include <exception>

namespace audio {

std::unique_ptr<SoundEngine> SoundEngine::create(const SoundEngineOptions& options)
{
    std::unique_ptr<detail::EngineCore> core;
    try {
        core = detail::EngineCore::open(options);
    } catch (const std::exception&) {
        core.reset();
    }
    if (!core)
        core::printLine("Sound is off: no audio device could be opened");
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SoundEngine> engine(new SoundEngine(std::move(core)));
    engine->hrtf_ = options.hrtf;
    engine->loopback_ = options.loopbackRate > 0;
    return engine;
}

SoundEngine::SoundEngine(std::unique_ptr<detail::EngineCore> core) : core_(std::move(core)) {}

// Defined here because EngineCore is incomplete in the header, and unique_ptr needs the full type
// to delete it.
SoundEngine::~SoundEngine() = default;

bool SoundEngine::isSilent() const
{
    return core_ == nullptr;
}

SoundHandle SoundEngine::play2D(const std::string& fileName, bool loop, bool track, Channel channel)
{
    if (!core_)
        return nullptr;
    std::shared_ptr<detail::Voice> voice;
    try {
        // The volume is read once, at the start; a later setVolumes does not touch sounds already
        // playing.
        voice = core_->play(fileName, loop, channel == Channel::Music ? volumes_.music : volumes_.effects);
    } catch (const std::exception&) {
        // Out of memory or threads: the game goes on without this sound.
        return nullptr;
    }
    // An untracked sound plays on without a handle, so null here does not always mean failure.
    if (!voice || !track)
        return nullptr;
    return std::make_shared<Sound>(std::move(voice));
}

std::unique_ptr<PlacedSound> SoundEngine::playPlaced(const std::string& fileName, const Placement& placement)
{
    if (!core_)
        return nullptr;
    try {
        // Placed sounds take the effects volume, which then becomes the base that setFade scales.
        std::shared_ptr<detail::PlacedVoice> voice = core_->playPlaced(fileName, placement, volumes_.effects);
        return voice ? std::make_unique<PlacedSound>(std::move(voice)) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void SoundEngine::setListener(const Listener& listener)
{
    if (core_)
        core_->setListener(listener);
}

std::string SoundEngine::describeDevice() const { return core_ ? core_->device().describe(hrtf_) : std::string(); }

int SoundEngine::deviceSources() const
{
    return core_ ? core_->device().monoSources() + core_->device().stereoSources() : 0;
}

std::vector<float> SoundEngine::render(std::size_t frames)
{
    // Only a loopback device is mixed by hand; an ordinary one is left alone.
    if (!core_ || !loopback_)
        return {};
    // Two floats a frame, left and right: 512 frames need 1024.
    std::vector<float> out(frames * 2);
    core_->device().render(out.data(), frames);
    return out;
}

void SoundEngine::preload(const std::string& fileName)
{
    if (!core_)
        return;
    try {
        core_->preload(fileName);
    } catch (const std::exception&) {
        // Out of memory: the first play will try again.
    }
}

void SoundEngine::setPaused(bool paused)
{
    // A pause asked for in silent mode is not remembered, as there is nothing to hold.
    if (core_)
        core_->setPaused(paused);
}

void SoundEngine::update()
{
    if (core_)
        core_->update();
}

} // namespace audio
