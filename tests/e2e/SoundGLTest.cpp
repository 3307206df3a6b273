// The real binary plays its music through a real OpenAL Soft device: the wave-file backend
// records everything it mixes, in real time.
#include "support/GameDir.h"
#include "support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace testsupport;

// 16-bit mono samples of a WAV file; empty when it is not one.
std::vector<std::int16_t> readWavSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return {};
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The writer may be killed before it fixes up the size; take what is there.
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
            std::vector<std::int16_t> samples(available / 2);
            std::memcpy(samples.data(), &bytes[at + 8], samples.size() * 2);
            return samples;
        }
        at += 8 + size;
    }
    return {};
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(std::max<std::size_t>(1, to - from)));
}

TEST(Sound, BackgroundMusicIsHeardWhileTheGameRuns)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir dir(smallWindowSettings(160, 100));
    const std::string wav = dir.file("recording.wav").string();
    dir.writeFile("alsoft.conf", "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=44100\n"
                                 "[wave]\nfile=" + wav + "\n");
    // Real time matters here: the recording runs at the speed the game plays.
    const auto r = runGame(dir, {"--frames", "150"},
                           {{"ALSOFT_CONF", dir.file("alsoft.conf").string()}, {"ALSOFT_DRIVERS", "wave"}}, 120.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto samples = readWavSamples(wav);
    ASSERT_GT(samples.size(), 44100u / 2) << "under half a second recorded: " << r.output;
    const double level = rms(samples, 4410, samples.size());
    EXPECT_GT(level, 300.0) << "the music is not audible (RMS " << level << ")";
    int clipped = 0;
    for (auto s : samples)
        clipped += (s == 32767 || s == -32768);
    EXPECT_LT(clipped, 10);
}

// The player's [audio] keys, through their own settings file: music at half volume has half
// the loudness, and mute silences it. Effects are off in every run so only the music is heard.
TEST(Sound, MusicVolumeAndMuteScaleWhatIsHeard)
{
    if (SanitizerBuild)
        GTEST_SKIP() << "loudness is the ordinary build's; the gains run in the audio tests";
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    const auto record = [](const std::string& audio) {
        GameDir dir(smallWindowSettings(160, 100));
        const std::string wav = dir.file("recording.wav").string();
        dir.writeFile("alsoft.conf", "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=44100\n"
                                     "[wave]\nfile=" + wav + "\n");
        dir.writeFile("config/murkhollow/settings.ini", "[audio]\neffects_volume = 0\n" + audio);
        const auto r = runGame(dir, {"--frames", "150"},
                               {{"ALSOFT_CONF", dir.file("alsoft.conf").string()},
                                {"ALSOFT_DRIVERS", "wave"},
                                {"XDG_CONFIG_HOME", dir.file("config").string()}},
                               120.0);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("Ignoring"), std::string::npos) << r.output;
        return readWavSamples(wav);
    };
    const auto full = record("music_volume = 1.0\n");
    const auto half = record("music_volume = 0.5\n");
    const auto muted = record("music_volume = 1.0\nmute = true\n");
    const std::size_t end = std::min({full.size(), half.size(), muted.size()});
    ASSERT_GT(end, 44100u) << "under a second recorded";
    const double fullLevel = rms(full, 4410, end);
    ASSERT_GT(fullLevel, 300.0);
    EXPECT_NEAR(rms(half, 4410, end) / fullLevel, 0.5, 0.05);
    EXPECT_LT(rms(muted, 4410, end), 1.0);
}

} // namespace
