// A long file, decoded a piece at a time as its streams need more and kept once decoded, so
// the music starts at once, loops from memory and is never decoded twice. Only the feeder
// thread reads or decodes it; the main thread just passes it along.
#pragma once

#include "audio/Mp3Decoder.h"
#include "audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace audio::detail {

class StreamedClip {
public:
    explicit StreamedClip(Mp3Decoder decoder);

    PcmFormat format() const { return format_; }

    // Copies up to frames frames starting at frame offset into out, decoding further as
    // needed. Fewer only at the end of the file.
    std::size_t read(std::size_t offset, std::int16_t* out, std::size_t frames);

    std::size_t decodedFrames() const;

private:
    void decodeUpTo(std::size_t frames);

    std::optional<Mp3Decoder> decoder_; // gone once the whole file is in pcm_
    PcmFormat format_;
    std::vector<std::int16_t> pcm_;
};

} // namespace audio::detail
