#include "audio/Mp3Decoder.h"

#include "core/CheckedFile.h"

#include <mpg123.h>

#include <mutex>

namespace audio::detail {

void Mp3Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

std::optional<Mp3Decoder> Mp3Decoder::open(const std::string& path, std::string* why)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    const auto fail = [why](std::string reason) -> std::optional<Mp3Decoder> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return fail(mpg123_plain_strerror(error));
    mpg123_handle* h = handle.get();
    // Quiet: a broken file is reported once by the engine, not by libmpg123 on stderr.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    // libmpg123 opens the file itself: a FIFO would block it for ever, so check first.
    if (std::string problem = core::regularFileProblem(path); !problem.empty())
        return fail(std::move(problem));
    if (mpg123_open(h, path.c_str()) != MPG123_OK)
        return fail(mpg123_strerror(h));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK)
        return fail("holds no MPEG audio");
    if (rate <= 0 || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16)
        return fail("not mono or stereo 16-bit audio");
    // Pin the format: a stray frame with another layout ends the file instead of garbling it.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, encoding);

    const off_t length = mpg123_length(h);
    const double seconds = length < 0 ? -1.0 : static_cast<double>(length) / static_cast<double>(rate);
    return Mp3Decoder(std::move(handle), PcmFormat{rate, channels}, seconds);
}

std::size_t Mp3Decoder::read(std::int16_t* out, std::size_t maxFrames)
{
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(format_.channels);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const std::size_t wanted = maxFrames * frameBytes;
    std::size_t filled = 0;
    int emptyReads = 0;
    while (!atEnd_ && filled < wanted) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_.get(), bytes + filled, wanted - filled, &done);
        filled += done;
        emptyReads = done == 0 ? emptyReads + 1 : 0;
        // A few empty reads are messages (a format note); many mean it is stuck.
        if ((result == MPG123_OK || result == MPG123_NEW_FORMAT) && emptyReads < 8)
            continue;
        // MPG123_DONE, or an error we cannot step over: either way this is the end.
        atEnd_ = true;
    }
    return filled / frameBytes;
}

std::vector<std::int16_t> Mp3Decoder::readAll()
{
    constexpr std::size_t chunkFrames = 16384;
    const auto channels = static_cast<std::size_t>(format_.channels);
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
    while (!atEnd_) {
        samples.resize((frames + chunkFrames) * channels);
        frames += read(samples.data() + frames * channels, chunkFrames);
    }
    samples.resize(frames * channels);
    return samples;
}

} // namespace audio::detail
