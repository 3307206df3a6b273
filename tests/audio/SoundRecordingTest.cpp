// What the engine really plays, heard through OpenAL Soft's wave backend: it records the mix
// in real time to a file that these tests read back. Tones are short to keep the run brief.
// Each test picks its backend through the environment, which OpenAL Soft reads once per
// process: ctest gives every test a process of its own; run together, the tests that need
// other settings than the first one's say so and are skipped.
#include "AudioFixture.h"

#include "audio/SoundEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using audiotest::PlayPath;
using audiotest::playPaths;
using audio::SoundEngine;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the engine's per-frame housekeeping for a while, as the game's frame loop would.
void playFor(SoundEngine& engine, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        engine.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class SoundRecording : public testing::TestWithParam<PlayPath> {
protected:
    void SetUp() override
    {
        MURK_SKIP_UNLESS_BACKEND(audiotest::useWaveBackend(scratch_.path(), recording_));
        // The recording starts with the device, and never runs ahead of the wall clock, so a
        // time taken before the device opens is never later than the same moment in the file.
        start_ = Clock::now();
        engine_ = SoundEngine::create({.streamLongerThanSeconds = GetParam().streamLongerThanSeconds});
        ASSERT_FALSE(engine_->isSilent());
    }

    // Closes the device so the file is complete, and reads it.
    std::vector<std::int16_t> finishRecording()
    {
        engine_.reset();
        return audiotest::readWavSamples(recording_);
    }

    audiotest::ScratchDirectory scratch_{"recording"};
    fs::path recording_;
    std::unique_ptr<SoundEngine> engine_;
    Clock::time_point start_;
};

TEST_P(SoundRecording, OnceIsHeardForItsLengthThenFinishes)
{
    const fs::path tone = audiotest::toneMp3(440, 0.3);
    auto sound = engine_->play2D(tone.string(), false, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isFinished());
    while (!sound->isFinished() && secondsSince(start_) < 3.0)
        playFor(*engine_, 0.01);
    EXPECT_TRUE(sound->isFinished());
    const double finishedAt = secondsSince(start_);
    playFor(*engine_, 0.2);

    const auto samples = finishRecording();
    const audiotest::AudibleSpan span = audiotest::audibleSpan(samples);
    ASSERT_TRUE(span.heard());
    // Gapless decoding: the encoder's padding is not played.
    EXPECT_NEAR(span.length(), 0.3, 0.04);
    EXPECT_LE(span.end, finishedAt + 0.02) << "finished before the sound ended";
    EXPECT_GT(audiotest::toneLevel(samples, 440, span.begin, span.end), 0.15);
}

TEST_P(SoundRecording, LoopIsHeardWithoutGapsUntilStopped)
{
    const fs::path tone = audiotest::toneMp3(660, 0.2);
    auto sound = engine_->play2D(tone.string(), true, true);
    ASSERT_NE(sound, nullptr);
    playFor(*engine_, 1.0);
    EXPECT_FALSE(sound->isFinished());
    const double stoppedAt = secondsSince(start_);
    sound->stop();
    EXPECT_TRUE(sound->isFinished());
    playFor(*engine_, 0.3);

    const auto samples = finishRecording();
    const audiotest::AudibleSpan span = audiotest::audibleSpan(samples);
    ASSERT_TRUE(span.heard());
    EXPECT_GT(span.length(), 4 * 0.2) << "the loop did not go round";
    EXPECT_LT(span.longestGap, 0.015) << "silence where the loop joins";
    EXPECT_LT(span.end, stoppedAt + 0.15) << "still heard after stop";
    EXPECT_GT(audiotest::toneLevel(samples, 660, span.end - 0.2, span.end), 0.15);
}

TEST_P(SoundRecording, DroppedHandleStillPlaysToTheEnd)
{
    const fs::path tone = audiotest::toneMp3(440, 0.3);
    const double firstAt = secondsSince(start_);
    engine_->play2D(tone.string(), false, true).reset();
    engine_->play2D(tone.string(), false, false);
    // The two overlap by as much as the second call came later: a slow build (ThreadSanitizer)
    // starts it a mixing period or two after the first.
    const double secondLater = secondsSince(start_) - firstAt;
    playFor(*engine_, 0.6);
    const audiotest::AudibleSpan span = audiotest::audibleSpan(finishRecording());
    ASSERT_TRUE(span.heard());
    EXPECT_GE(span.length(), 0.3 - 0.04);
    EXPECT_LE(span.length(), 0.3 + 0.04 + secondLater);
}

// A pause holds a sound where it is: silence while paused, the handle not finished, and at
// resume the rest of it, so that what is heard adds up to the sound's own length.
TEST_P(SoundRecording, PauseHoldsASoundAndResumePlaysTheRest)
{
    const fs::path tone = audiotest::toneMp3(440, 0.4);
    auto sound = engine_->play2D(tone.string(), false, true);
    ASSERT_NE(sound, nullptr);
    playFor(*engine_, 0.15);
    engine_->setPaused(true);
    playFor(*engine_, 0.6);
    EXPECT_FALSE(sound->isFinished()) << "a held sound reads as finished";
    engine_->setPaused(false);
    while (!sound->isFinished() && secondsSince(start_) < 4.0)
        playFor(*engine_, 0.01);
    EXPECT_TRUE(sound->isFinished());
    playFor(*engine_, 0.1);

    const audiotest::AudibleSpan span = audiotest::audibleSpan(finishRecording());
    ASSERT_TRUE(span.heard());
    EXPECT_GT(span.longestGap, 0.5) << "heard while paused";
    EXPECT_NEAR(span.length() - span.longestGap, 0.4, 0.05) << "a part lost or played twice";
}

INSTANTIATE_TEST_SUITE_P(Paths, SoundRecording, testing::ValuesIn(playPaths),
                         [](const testing::TestParamInfo<PlayPath>& info) {
                             return info.param.streamLongerThanSeconds > 0 ? "DecodedWhole" : "Streamed";
                         });

TEST(SoundMixing, EffectsOverlapEachOtherAndTheMusic)
{
    const audiotest::ScratchDirectory scratch("overlap");
    fs::path recording;
    MURK_SKIP_UNLESS_BACKEND(audiotest::useWaveBackend(scratch.path(), recording));
    const fs::path music = audiotest::toneMp3(300, 0.25);
    const fs::path low = audiotest::toneMp3(700, 0.4);
    const fs::path high = audiotest::toneMp3(1500, 0.4);
    {
        // Streams anything longer than the effects, so the music takes the feeder's path.
        auto engine = SoundEngine::create({.streamLongerThanSeconds = 0.2});
        ASSERT_FALSE(engine->isSilent());
        auto background = engine->play2D(music.string(), true, true);
        ASSERT_NE(background, nullptr);
        engine->play2D(low.string(), false, false);
        engine->play2D(high.string(), false, false);
        playFor(*engine, 0.6);
    }
    const auto samples = audiotest::readWavSamples(recording);
    const audiotest::AudibleSpan span = audiotest::audibleSpan(samples);
    ASSERT_TRUE(span.heard());
    const double from = span.begin + 0.1;
    const double to = span.begin + 0.3;
    for (double frequency : {300.0, 700.0, 1500.0}) {
        SCOPED_TRACE(frequency);
        EXPECT_GT(audiotest::toneLevel(samples, frequency, from, to), 0.08);
    }
    // A frequency nobody played stays absent: the levels above are not leakage.
    EXPECT_LT(audiotest::toneLevel(samples, 1100, from, to), 0.01);
}

} // namespace
