// The ghosts heard and captioned through the real binary. The first ghost always rises at the
// same place (the spawn timer's own sequence), behind the player's left; the script turns the
// player to put it square on the left and sprints sideways towards it, stopping before it
// strikes. The wave backend records the mix in stereo, with the music off so the voice is
// what is heard. The same game with captions off gives the picture to compare against.
#include "support/GameDir.h"
#include "support/Png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace testsupport;

// Interleaved 16-bit samples of a WAV file's data chunk; empty when it is not one.
std::vector<std::int16_t> recordedSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return {};
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            std::vector<std::int16_t> samples(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(samples.data(), &bytes[at + 8], samples.size() * 2);
            return samples;
        }
        at += 8 + size;
    }
    return {};
}

// 1 turns the player (0.1 degree a pixel) so the first ghost is due left; from 30 a sideways
// sprint towards it; the ghost rises at frame 50 (10 s at four times the clock) about 46 units
// away, past the mist, and is about 9 units off when the run ends.
constexpr const char* approachLeft = "1 mouse -614 0\n30 down LEFT_SHIFT\n30 down A\n130 up A\n";
const std::vector<std::string> approachRunArgs = {"--frames", "132", "--fixed-dt", "0.05", "--time-scale", "4",
                                          "--input", "input.txt", "--screenshot", "shot.png"};

TEST(GhostVoices, TheFirstGhostIsHeardOnTheLeftAsItApproachesAndItsCaptionsShow)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir heard(smallWindowSettings(320, 200) + "[audio]\nmusic_volume = 0\nhrtf = off\ncaptions = true\n");
    heard.writeFile("input.txt", approachLeft);
    const std::string wav = heard.file("recording.wav").string();
    heard.writeFile("alsoft.conf", "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                                   "[wave]\nfile=" + wav + "\n");
    const auto r = runGame(heard, approachRunArgs,
                           {{"ALSOFT_CONF", heard.file("alsoft.conf").string()}, {"ALSOFT_DRIVERS", "wave"}}, 120.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Sound: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("HRTF off (turned off in the settings)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Lifes left"), std::string::npos) << "the ghost struck before the run ended";

    // In every tenth of a second the voice is heard, the left is at least 6 dB louder.
    const auto samples = recordedSamples(wav);
    const std::size_t window = 2 * 4410;
    int audible = 0;
    double firstLevel = -1.0;
    double lastLevel = 0.0;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double left = 0.0;
        double right = 0.0;
        for (std::size_t i = at; i < at + window; i += 2) {
            left += double(samples[i]) * samples[i];
            right += double(samples[i + 1]) * samples[i + 1];
        }
        left = std::sqrt(left / (window / 2));
        right = std::sqrt(right / (window / 2));
        if (left < 30.0)
            continue;
        ++audible;
        EXPECT_GE(left, 2.0 * right) << "at " << double(at) / 2 / 44100 << " s: left " << left << ", right " << right;
        if (firstLevel < 0.0)
            firstLevel = left;
        lastLevel = left;
    }
    EXPECT_GE(audible, 5) << "the voice was heard in " << audible << " tenths of a second";
    EXPECT_GT(lastLevel, 4.0 * firstLevel) << "louder as it comes closer";

    // Captions off: the same frame without the lines, which are all that differ, under the scene.
    GameDir plain(smallWindowSettings(320, 200) + "[audio]\nmusic_volume = 0\n");
    plain.writeFile("input.txt", approachLeft);
    const auto p = runGame(plain, approachRunArgs, {}, 120.0);
    ASSERT_EQ(p.exitCode, 0) << p.output;
    const Image withCaptions = readPng(heard.file("shot.png").string());
    const Image without = readPng(plain.file("shot.png").string());
    ASSERT_TRUE(withCaptions.valid() && without.valid());
    ASSERT_EQ(withCaptions.width, without.width);
    ASSERT_EQ(withCaptions.height, without.height);
    int differing = 0;
    int aboveTheCaptions = 0;
    for (int y = 0; y < without.height; ++y)
        for (int x = 0; x < without.width; ++x) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * without.width + x);
            if (std::memcmp(&withCaptions.rgb[i], &without.rgb[i], 3) == 0)
                continue;
            ++differing;
            aboveTheCaptions += y < without.height / 2;
        }
    EXPECT_GT(differing, 200) << "no caption drawn";
    EXPECT_EQ(aboveTheCaptions, 0);
}

} // namespace
