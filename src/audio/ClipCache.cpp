#include "audio/ClipCache.h"

#include "audio/Mp3Decoder.h"
#include "core/Log.h"

namespace audio::detail {

const Clip& ClipCache::get(const std::string& path)
{
    auto found = clips_.find(path);
    if (found == clips_.end()) {
        found = clips_.emplace(path, load(path)).first;
        if (!found->second.playable())
            core::printLine("Sound failed to load at path: " + path);
    }
    return found->second;
}

Clip ClipCache::load(const std::string& path) const
{
    Clip clip;
    std::optional<Mp3Decoder> decoder = Mp3Decoder::open(path);
    if (!decoder)
        return clip;
    const double seconds = decoder->estimatedSeconds();
    if (seconds < 0.0 || seconds > streamLongerThanSeconds_) {
        clip.streamed = std::make_shared<StreamedClip>(std::move(*decoder));
        return clip;
    }
    const std::vector<std::int16_t> samples = decoder->readAll();
    if (samples.empty())
        return clip;
    AlBuffer buffer = AlBuffer::generate();
    if (!buffer)
        return clip;
    alGetError();
    alBufferData(buffer.id(), decoder->format().alFormat(), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 static_cast<ALsizei>(decoder->format().rate));
    if (alGetError() == AL_NO_ERROR)
        clip.whole = std::move(buffer);
    return clip;
}

} // namespace audio::detail
