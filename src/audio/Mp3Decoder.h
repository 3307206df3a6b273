// Reads an MP3 file into 16-bit samples with libmpg123. Gapless, so encoder padding is cut
// and a looping file joins without a click. The length libmpg123 reports is only an estimate
// (files without an info header are guessed from their size); it picks how a file is played,
// never how much memory is set aside.
#pragma once

#include "audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace audio::detail {

class Mp3Decoder {
public:
    // Nothing when the file is missing or holds no MPEG audio; then why, in *why when given.
    static std::optional<Mp3Decoder> open(const std::string& path, std::string* why = nullptr);

    PcmFormat format() const { return format_; }
    // Negative when libmpg123 cannot tell.
    double estimatedSeconds() const { return estimatedSeconds_; }

    // Decodes up to maxFrames frames into out (frames * channels samples). Returns fewer
    // only at the end of the file (or at a part it cannot decode, which ends it too).
    std::size_t read(std::int16_t* out, std::size_t maxFrames);
    bool atEnd() const { return atEnd_; }

    // Decodes what is left.
    std::vector<std::int16_t> readAll();

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    using Handle = std::unique_ptr<mpg123_handle_struct, HandleDeleter>;

    Mp3Decoder(Handle handle, PcmFormat format, double estimatedSeconds)
        : handle_(std::move(handle)), format_(format), estimatedSeconds_(estimatedSeconds) {}

    Handle handle_;
    PcmFormat format_;
    double estimatedSeconds_ = -1.0;
    bool atEnd_ = false;
};

} // namespace audio::detail
