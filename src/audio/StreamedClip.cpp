/*
 * Serves reads at a frame offset from a growing cache: read() has decodeUpTo() extend pcm_ to the
 * requested end, then copies what is there. Nothing here locks, so calls must not overlap.
 */
#include "audio/StreamedClip.h"

#include <algorithm>
#include <cstring>

namespace audio::detail {

StreamedClip::StreamedClip(Mp3Decoder decoder) : decoder_(std::move(decoder)), format_(decoder_->format()) {}

std::size_t StreamedClip::decodedFrames() const
{
    return pcm_.size() / static_cast<std::size_t>(format_.channels);
}

void StreamedClip::decodeUpTo(std::size_t frames)
{
    constexpr std::size_t chunkFrames = 8192;
    const auto channels = static_cast<std::size_t>(format_.channels);
    while (decoder_ && decodedFrames() < frames) {
        const std::size_t have = decodedFrames();
        // Room for a full chunk, trimmed below to what arrived, keeps decodedFrames() exact: 8192
        // held plus 5000 got leaves 13192.
        pcm_.resize((have + chunkFrames) * channels);
        const std::size_t got = decoder_->read(pcm_.data() + have * channels, chunkFrames);
        pcm_.resize((have + got) * channels);
        if (decoder_->atEnd()) {
            decoder_.reset();
            pcm_.shrink_to_fit();
        }
    }
}

std::size_t StreamedClip::read(std::size_t offset, std::int16_t* out, std::size_t frames)
{
    decodeUpTo(offset + frames);
    // An offset past the end gives 0 instead of wrapping the unsigned subtraction.
    const std::size_t available = decodedFrames() > offset ? decodedFrames() - offset : 0;
    const std::size_t count = std::min(frames, available);
    const auto channels = static_cast<std::size_t>(format_.channels);
    if (count > 0)
        std::memcpy(out, pcm_.data() + offset * channels, count * channels * sizeof(std::int16_t));
    return count;
}

} // namespace audio::detail
