// The shipped sounds decoded the way the game decodes them (libmpg123, gapless): rate,
// length, headroom, matched loudness, and a background loop without a seam.
#include <gtest/gtest.h>

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// An empty error marks a complete decode; the other fields can be relied on only then. One frame
// is one sample for each channel, so 88200 samples in stereo are 44100 frames, one second at 44100
// Hz.
struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1..1
    std::string error;

    double seconds() const { return channels > 0 ? static_cast<double>(samples.size()) / channels / static_cast<double>(rate) : 0.0; }
};

// Failures come back in the error field instead of ending the test here, so each caller checks
// that before measuring.
Pcm decode(const std::string& file)
{
    Pcm pcm;
    // Being static, this starts the library once, on the first call, before any handle is made.
    static const int init = mpg123_init();
    (void)init;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        pcm.error = "mpg123_new failed";
        return pcm;
    }
    // Gapless drops the padding an MP3 encoder adds at both ends. Left in, it would lengthen the
    // sounds and put silence at the loop's seam. It is set before the file is opened.
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    const std::string path = std::string(MURK_SOURCE_DIR) + "/assets/audio/" + file;
    int encoding = 0;
    if (mpg123_open(mh, path.c_str()) != MPG123_OK || mpg123_getformat(mh, &pcm.rate, &pcm.channels, &encoding) != MPG123_OK) {
        pcm.error = mpg123_strerror(mh);
        mpg123_delete(mh);
        return pcm;
    }
    // Clears the accepted output formats, then allows just the file's own rate and channels in 16
    // bits. The cast to short below depends on that.
    mpg123_format_none(mh);
    mpg123_format(mh, pcm.rate, pcm.channels, MPG123_ENC_SIGNED_16);
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        std::size_t done = 0;
        const int rc = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        const auto* s = reinterpret_cast<const short*>(buffer.data());
        // The count is in bytes, two to a sample. Samples are stored before the result is looked
        // at, as the final call may still deliver some. Dividing maps -32768 to -1 and 16384 to
        // 0.5.
        for (std::size_t i = 0; i < done / 2; ++i) pcm.samples.push_back(static_cast<float>(s[i]) / 32768.0f);
        if (rc == MPG123_DONE) break;
        // A new-format result only announces the output format, so reading goes on.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            pcm.error = mpg123_strerror(mh);
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return pcm;
}

// RMS of the loudest 400 ms (the whole sound if shorter), dBFS.
double loudestWindowDb(const Pcm& pcm)
{
    // Needs a successful decode, since the channel count divides here and the rate sets the step.
    // At 44100 Hz the window is 17640 frames and moves on by 882, or 20 ms. A shorter sound is its
    // own window and is measured once.
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    const std::size_t window = std::min<std::size_t>(frames, static_cast<std::size_t>(pcm.rate * 4 / 10));
    const std::size_t hop = static_cast<std::size_t>(pcm.rate / 50);
    double best = 0.0;
    for (std::size_t start = 0; start + window <= frames; start += hop) {
        double sum = 0.0;
        for (std::size_t i = start * pcm.channels; i < (start + window) * pcm.channels; ++i) sum += pcm.samples[i] * pcm.samples[i];
        best = std::max(best, sum / static_cast<double>(window * pcm.channels));
    }
    // The mean square is used without a root, hence 10 and not 20 before the logarithm: an RMS of
    // 0.1 gives 0.01 and -20 dB. The floor turns pure silence into -120 dB instead of minus
    // infinity.
    return 10.0 * std::log10(std::max(best, 1e-12));
}

// Level of one stretch, all channels taken together. Position and length are in frames, and the
// stretch must lie inside the sound and not be empty.
double rmsDb(const Pcm& pcm, std::size_t firstFrame, std::size_t frames)
{
    double sum = 0.0;
    for (std::size_t i = firstFrame * pcm.channels; i < (firstFrame + frames) * pcm.channels; ++i) sum += pcm.samples[i] * pcm.samples[i];
    return 10.0 * std::log10(std::max(sum / static_cast<double>(frames * pcm.channels), 1e-12));
}

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

// The table also decides what gets decoded: a file not listed here makes the lookups by name
// throw.
const SoundCase kSounds[] = {
    {"Background.mp3", 60.0, 180.0}, {"WinMusic.mp3", 3.0, 8.0},     {"StoneRolling.mp3", 1.0, 2.0},
    {"GhostHit_1.mp3", 0.3, 3.0},    {"GhostHit_2.mp3", 0.3, 3.0},   {"GhostHit_3.mp3", 0.3, 3.0},
    {"CollectItem.mp3", 0.3, 2.0},   {"GhostVoice.mp3", 3.0, 4.0},
};

const std::map<std::string, Pcm>& decodedSounds()
{
    // Decoded on first use and shared by the tests after that, since decoding minutes of music for
    // each would be slow. A failed decode is stored too, with its error.
    static const std::map<std::string, Pcm> sounds = [] {
        std::map<std::string, Pcm> m;
        for (const SoundCase& c : kSounds) m[c.file] = decode(c.file);
        return m;
    }();
    return sounds;
}

TEST(SoundFiles, DecodeAt44100HzWithTheirLengthAndHeadroom)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        const Pcm& pcm = decodedSounds().at(c.file);
        ASSERT_TRUE(pcm.error.empty()) << pcm.error;
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(pcm.seconds(), c.minSeconds);
        EXPECT_LE(pcm.seconds(), c.maxSeconds);
        float peak = 0.0f;
        for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.99f) << "clipped";
        EXPECT_GT(peak, 0.1f) << "nearly silent";
    }
}

// No cue may jump out over the others or drown in the music.
TEST(SoundFiles, AreMatchedInLoudness)
{
    std::vector<std::pair<double, std::string>> levels;
    for (const SoundCase& c : kSounds) {
        const Pcm& pcm = decodedSounds().at(c.file);
        ASSERT_TRUE(pcm.error.empty()) << c.file << ": " << pcm.error;
        levels.emplace_back(loudestWindowDb(pcm), c.file);
    }
    // Pairs sort by level first, so the quietest sound ends up in front and the loudest at the
    // back.
    std::sort(levels.begin(), levels.end());
    EXPECT_LT(levels.back().first - levels.front().first, 3.0)
        << levels.front().second << " at " << levels.front().first << " dB, " << levels.back().second << " at "
        << levels.back().first << " dB";
}

TEST(SoundFiles, GhostHitsGrowInSeverity)
{
    const double first = decodedSounds().at("GhostHit_1.mp3").seconds();
    const double second = decodedSounds().at("GhostHit_2.mp3").seconds();
    const double fatal = decodedSounds().at("GhostHit_3.mp3").seconds();
    // Severity is judged by length alone: each hit must last longer than the one before.
    EXPECT_LT(first, second);
    EXPECT_LT(second, fatal);
}

// OpenAL places only mono sounds in the world.
TEST(SoundFiles, GhostVoiceIsMonoSoItCanBePlaced)
{
    const Pcm& pcm = decodedSounds().at("GhostVoice.mp3");
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    EXPECT_EQ(pcm.channels, 1);
}

// The music and the ghosts' voice loop: each end must run into its start at the same level and
// without a jump. The level is judged over a stretch on each side of the seam that is short
// against the loop's own swells (the voice breathes twice in 3.6 s).
struct Loop {
    const char* file;
    // Length compared on each side of the seam: 0.5 s is 22050 frames at 44100 Hz, 0.1 s is 4410.
    double levelSeconds;
};
// GoogleTest finds this by argument type and prints the file name in place of the struct's raw
// bytes.
void PrintTo(const Loop& loop, std::ostream* os) { *os << loop.file; }
class LoopingSound : public testing::TestWithParam<Loop> {};
INSTANTIATE_TEST_SUITE_P(SoundFiles, LoopingSound,
                         testing::Values(Loop{"Background.mp3", 0.5}, Loop{"GhostVoice.mp3", 0.1}));

TEST_P(LoopingSound, LoopsWithoutASeam)
{
    const Pcm& pcm = decodedSounds().at(GetParam().file);
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    const auto stretch = static_cast<std::size_t>(pcm.rate * GetParam().levelSeconds);
    // The opening stretch against the closing one, which a loop plays back to back.
    EXPECT_NEAR(rmsDb(pcm, 0, stretch), rmsDb(pcm, frames - stretch, stretch), 1.5);
    for (int ch = 0; ch < pcm.channels; ++ch) {
        // Holds the largest step between neighbouring frames of this channel. Channels are taken
        // one by one because samples next to each other in the buffer may belong to different
        // ones.
        float typicalStep = 0.0f;
        for (std::size_t i = 1; i < frames; ++i) {
            typicalStep = std::max(typicalStep, std::abs(pcm.samples[i * pcm.channels + ch] - pcm.samples[(i - 1) * pcm.channels + ch]));
        }
        // The step from the last frame back to the first, as heard when the loop restarts. If the
        // sound's largest step is 0.2, this one must stay below 0.1.
        const float seam = std::abs(pcm.samples[static_cast<std::size_t>(ch)] - pcm.samples[(frames - 1) * pcm.channels + ch]);
        EXPECT_LT(seam, typicalStep * 0.5f) << "channel " << ch;
    }
}

} // namespace
