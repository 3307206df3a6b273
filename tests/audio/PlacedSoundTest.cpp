// Placed sounds as OpenAL Soft really mixes them: a loopback device renders the stereo mix
// into memory, so each test hears exactly the frames it asks for, far faster than real time.
// HRTF is off, so the panning is plain stereo and the same on every machine.
#include "AudioFixture.h"

#include "audio/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using audio::Listener;
using audio::Placement;
using audio::SoundEngine;

constexpr int rate = 44100;

struct Levels {
    double left = 0.0;
    double right = 0.0;
    double both() const { return std::sqrt((left * left + right * right) / 2.0); }
};

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

class PlacedSounds : public testing::Test {
protected:
    void SetUp() override
    {
        engine_ = SoundEngine::create({.hrtf = audio::Hrtf::Off, .loopbackRate = rate});
        ASSERT_FALSE(engine_->isSilent()) << "no loopback device";
        tone_ = audiotest::toneMp3(440, 1.0).string();
    }

    std::unique_ptr<audio::PlacedSound> place(vec3 position)
    {
        Placement placement;
        placement.position = position;
        placement.referenceDistance = 2.0f;
        placement.rolloff = 1.0f;
        placement.maxDistance = 50.0f;
        auto sound = engine_->playPlaced(tone_, placement);
        EXPECT_NE(sound, nullptr);
        return sound;
    }

    // The RMS of each channel over the next seconds of the mix, after a short settling (the
    // mixer eases gains in over its first few updates).
    Levels listen(double seconds = 0.25)
    {
        engine_->render(rate / 20);
        const std::vector<float> mix = engine_->render(static_cast<std::size_t>(seconds * rate));
        Levels levels;
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            levels.left += double(mix[i]) * mix[i];
            levels.right += double(mix[i + 1]) * mix[i + 1];
        }
        const double frames = static_cast<double>(mix.size() / 2);
        return {std::sqrt(levels.left / frames), std::sqrt(levels.right / frames)};
    }

    std::unique_ptr<SoundEngine> engine_;
    std::string tone_;
};

// Five units to the side of a listener at the origin; facing -z the left is -x.
TEST_F(PlacedSounds, ASoundToOneSideIsLouderInThatEarAndSwapsWhenTheListenerTurns)
{
    struct Case {
        const char* name;
        vec3 forward;
        bool leftLouder;
    };
    const Case cases[] = {{"facing -z", {0, 0, -1}, true}, {"turned 180 degrees", {0, 0, 1}, false}};
    auto sound = place({-5.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->setListener(Listener{{0, 0, 0}, c.forward, {0, 1, 0}});
        const Levels heard = listen();
        ASSERT_GT(heard.both(), 1e-3) << "nothing heard";
        const double leftOverRight = decibels(heard.left / std::max(heard.right, 1e-9));
        if (c.leftLouder)
            EXPECT_GE(leftOverRight, 6.0);
        else
            EXPECT_LE(leftOverRight, -6.0);
    }
}

// Inverse distance, clamped: gain = ref / (ref + rolloff * (d - ref)); with ref 2 and rolloff 1
// that is 2/4 at 4 units and 2/16 at 16, 12.04 dB apart.
TEST_F(PlacedSounds, FartherIsQuieterByTheDistanceModel)
{
    const auto levelAt = [&](float distance) {
        auto sound = place({0.0f, 0.0f, -distance});
        return listen().both();
    };
    const double near = levelAt(4.0f);
    const double far = levelAt(16.0f);
    ASSERT_GT(far, 1e-4);
    EXPECT_NEAR(decibels(near / far), decibels((2.0 / 4.0) / (2.0 / 16.0)), 1.5);
    // Past the maximum distance it grows no quieter.
    EXPECT_NEAR(decibels(levelAt(50.0f) / levelAt(80.0f)), 0.0, 0.5);
}

// Held by its owner or by the engine's pause, a sound is silent; it plays on only when
// neither holds it any longer, and dropping its handle silences it for good.
TEST_F(PlacedSounds, HoldAndPauseSilenceItUntilBothLetGo)
{
    auto sound = place({0.0f, 0.0f, -3.0f});
    const double playing = listen().both();
    ASSERT_GT(playing, 1e-3);

    sound->hold(true);
    EXPECT_EQ(listen().both(), 0.0) << "held";
    engine_->setPaused(true);
    sound->hold(false);
    EXPECT_EQ(listen().both(), 0.0) << "let go while the engine is paused";
    engine_->setPaused(false);
    EXPECT_NEAR(listen().both(), playing, playing * 0.1) << "plays on after the pause";

    engine_->setPaused(true);
    EXPECT_EQ(listen().both(), 0.0) << "paused";
    engine_->setPaused(false);
    EXPECT_NEAR(listen().both(), playing, playing * 0.1) << "resumed";

    sound.reset();
    EXPECT_EQ(listen().both(), 0.0) << "dropped";
}

// A placed sound started during a pause waits for the resume, as plain sounds do; the plain
// sounds stay at the listener wherever it goes, heard equally in both ears.
TEST_F(PlacedSounds, StartedWhilePausedWaitsAndPlainSoundsStayAtTheListener)
{
    engine_->setPaused(true);
    auto sound = place({0.0f, 0.0f, -3.0f});
    EXPECT_EQ(listen().both(), 0.0);
    engine_->setPaused(false);
    EXPECT_GT(listen().both(), 1e-3);
    sound.reset();

    engine_->setListener(Listener{{30, 0, 30}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_NE(engine_->play2D(tone_, true, true), nullptr);
    const Levels plain = listen();
    ASSERT_GT(plain.both(), 1e-3);
    EXPECT_NEAR(plain.left, plain.right, plain.both() * 0.01);
}

// The player's HRTF choice reaches the device, and the start-up line says what came of it.
TEST(PlacedSoundDevice, SaysWhetherItMixesForHeadphonesAndWhy)
{
    struct Case {
        audio::Hrtf asked;
        const char* said;
    };
    for (const Case& c : {Case{audio::Hrtf::Off, "HRTF off (turned off in the settings)"},
                          Case{audio::Hrtf::On, "HRTF on (asked for in the settings"}}) {
        auto engine = SoundEngine::create({.hrtf = c.asked, .loopbackRate = rate});
        ASSERT_FALSE(engine->isSilent());
        const std::string said = engine->describeDevice();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_GE(engine->deviceSources(), 64) << said;
    }
}

// Long files are streamed, so they cannot be placed.
TEST(PlacedSoundLimits, StreamedFilesAreNotPlaced)
{
    auto engine = SoundEngine::create({.streamLongerThanSeconds = 0.0, .hrtf = audio::Hrtf::Off, .loopbackRate = rate});
    ASSERT_FALSE(engine->isSilent());
    EXPECT_EQ(engine->playPlaced(audiotest::toneMp3(440, 1.0).string(), Placement{}), nullptr);
}

} // namespace
