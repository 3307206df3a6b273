/*
 * Finds a path's clip in the map or, on a miss, loads it and keeps the result, playable or not.
 * load() opens a decoder, then either moves it into a StreamedClip or decodes the whole file into
 * one OpenAL buffer. Failures come back as an empty Clip.
 */
#include "audio/ClipCache.h"

#include "audio/Mp3Decoder.h"
#include "core/Log.h"
#include "core/PrintableText.h"

namespace audio::detail {

const Clip& ClipCache::get(const std::string& path)
{
    auto found = clips_.find(path);
    if (found == clips_.end()) {
        std::string why;
        found = clips_.emplace(path, load(path, why)).first;
        if (!found->second.playable())
            core::printLine("Sound failed to load at path: " + core::printableText(path) + ": " + why);
    }
    // The reference survives later loads, since an unordered_map does not move its elements when
    // it grows.
    return found->second;
}

Clip ClipCache::load(const std::string& path, std::string& why) const
{
    Clip clip;
    std::optional<Mp3Decoder> decoder = Mp3Decoder::open(path, &why);
    if (!decoder)
        return clip;
    const double seconds = decoder->estimatedSeconds();
    // A negative estimate is streamed too; with a limit of 10, 10 seconds is decoded whole, 10.5
    // or -1 streamed.
    if (seconds < 0.0 || seconds > streamLongerThanSeconds_) {
        clip.streamed = std::make_shared<StreamedClip>(std::move(*decoder));
        return clip;
    }
    const std::vector<std::int16_t> samples = decoder->readAll();
    if (samples.empty()) {
        why = "no sound could be decoded from it";
        return clip;
    }
    AlBuffer buffer = AlBuffer::generate();
    if (!buffer) {
        why = "OpenAL gave no buffer to hold it";
        return clip;
    }
    alGetError();
    alBufferData(buffer.id(), decoder->format().alFormat(), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 static_cast<ALsizei>(decoder->format().rate));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        const ALchar* text = alGetString(error);
        why = std::string("OpenAL refused its samples (") + (text ? text : "no reason given") + ")";
        return clip;
    }
    // Handed over only after the upload succeeded, so the early returns above leave the clip
    // unplayable.
    clip.whole = std::move(buffer);
    return clip;
}

} // namespace audio::detail
