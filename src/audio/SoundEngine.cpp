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
    return std::unique_ptr<SoundEngine>(new SoundEngine(std::move(core)));
}

SoundEngine::SoundEngine(std::unique_ptr<detail::EngineCore> core) : core_(std::move(core)) {}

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
        voice = core_->play(fileName, loop, channel == Channel::Music ? volumes_.music : volumes_.effects);
    } catch (const std::exception&) {
        // Out of memory or threads: the game goes on without this sound.
        return nullptr;
    }
    if (!voice || !track)
        return nullptr;
    return std::make_shared<Sound>(std::move(voice));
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
    if (core_)
        core_->setPaused(paused);
}

void SoundEngine::update()
{
    if (core_)
        core_->update();
}

} // namespace audio
