// The ghosts' voices as the game places them, mixed by a real OpenAL Soft loopback device
// (stereo, HRTF off) into memory: the distance model the game states, silence for frozen
// ghosts and past the mist, and a reset that ends them. The voice here is the fixtures'
// stand-in, a steady tone, so loudness compares exactly.
#include "GameFixture.h"

#include "audio/SoundEngine.h"
#include "game/GhostHearing.h"
#include "game/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace {

constexpr int rate = 44100;
const audio::Listener atOrigin{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}};

class GhostVoices : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(MURK_SOURCE_DIR "/tests/game/fixtures"), 0);
        engine_ = audio::SoundEngine::create({.hrtf = audio::Hrtf::Off, .loopbackRate = rate});
        ASSERT_FALSE(engine_->isSilent());
        sounds_.emplace(engine_.get());
    }
    void TearDown() override { sounds_.reset(); }

    // The RMS of both channels over the next quarter second, after the mixer settles.
    double listen()
    {
        engine_->render(rate / 20);
        const std::vector<float> mix = engine_->render(rate / 4);
        double sum = 0.0;
        for (float v : mix)
            sum += double(v) * v;
        return std::sqrt(sum / static_cast<double>(mix.size()));
    }

    std::unique_ptr<audio::SoundEngine> engine_;
    std::optional<GameSounds> sounds_;
};

TEST_F(GhostVoices, FartherGhostsAreQuieterAsTheDistanceModelSaysAndSilentPastTheMist)
{
    const auto levelAt = [&](float distance) {
        sounds_->placeGhostVoices(atOrigin, {{0.0f, 0.0f, -distance}}, false);
        const double level = listen();
        sounds_->stopGhostVoices();
        return level;
    };
    const double near = levelAt(4.0f);
    const double far = levelAt(16.0f);
    ASSERT_GT(far, 1e-4);
    EXPECT_NEAR(20.0 * std::log10(near / far), 20.0 * std::log10(distanceGain(4.0f) / distanceGain(16.0f)), 1.5);
    EXPECT_EQ(levelAt(ghostvoice::MistEnd + 1.0f), 0.0);
}

TEST_F(GhostVoices, FrozenGhostsFallSilentAndResumeAndAResetEndsThem)
{
    std::vector<vec3> ghosts{{-3, 0, 0}, {4, 0, -2}};
    sounds_->placeGhostVoices(atOrigin, ghosts, false);
    EXPECT_EQ(sounds_->ghostVoiceCount(), 2u);
    EXPECT_EQ(sounds_->timesPlayed(sound::GhostVoice), 2);
    const double chasing = listen();
    ASSERT_GT(chasing, 1e-3);

    sounds_->placeGhostVoices(atOrigin, ghosts, true);
    EXPECT_EQ(listen(), 0.0) << "frozen";
    // The game pauses during the freeze and resumes: still frozen, still silent.
    engine_->setPaused(true);
    engine_->setPaused(false);
    EXPECT_EQ(listen(), 0.0) << "frozen after a pause";
    sounds_->placeGhostVoices(atOrigin, ghosts, false);
    EXPECT_NEAR(listen(), chasing, chasing * 0.15) << "the chase goes on";

    // A third ghost rises: one more voice, the first two untouched.
    ghosts.push_back({0, 0, 5});
    sounds_->placeGhostVoices(atOrigin, ghosts, false);
    EXPECT_EQ(sounds_->timesPlayed(sound::GhostVoice), 3);

    sounds_->stopGhostVoices();
    EXPECT_EQ(sounds_->ghostVoiceCount(), 0u);
    EXPECT_EQ(listen(), 0.0) << "after the reset";
}

TEST_F(GhostVoices, APausedGameHoldsItsVoicesAndPlaysThemOn)
{
    sounds_->placeGhostVoices(atOrigin, {{-3, 0, 0}}, false);
    const double playing = listen();
    ASSERT_GT(playing, 1e-3);
    engine_->setPaused(true);
    sounds_->placeGhostVoices(atOrigin, {{-3, 0, 0}}, false);
    EXPECT_EQ(listen(), 0.0);
    engine_->setPaused(false);
    EXPECT_NEAR(listen(), playing, playing * 0.15);
}

// The game's own bookkeeping on OpenAL's null device: a voice per risen ghost, none after a reset.
TEST_F(GameTest, EveryRisenGhostHasAVoiceUntilTheGameResets)
{
    initSmall();
    game->requestGhost(10.0f, 10.0f, 0.5);
    game->requestGhost(-10.0f, 10.0f, 0.5);
    frame();
    EXPECT_EQ(game->sounds().ghostVoiceCount(), 2u);
    dieAndReset();
    EXPECT_EQ(game->sounds().ghostVoiceCount(), 0u);
    frame();
    EXPECT_EQ(game->sounds().ghostVoiceCount(), 0u) << "no voice until a ghost rises again";
}

} // namespace

// Captions reach the HUD only when the player asked for them; without, the HUD has no lines.
TEST_F(GameTest, ARisingGhostIsCaptionedOnlyWhenCaptionsAreOn)
{
    for (const bool captions : {true, false}) {
        SCOPED_TRACE(captions ? "captions on" : "captions off");
        game.reset();
        rules.treeCount = 20;
        rules.stoneCount = 6;
        game.emplace(GameSetup{.world = world, .clock = clock, .camera = camera, .captions = captions, .rules = rules});
        game->start();
        frame();
        EXPECT_TRUE(game->describeFrame().hud.notices.empty());
        game->requestGhost(10.0f, 10.0f, 0.5);
        frame();
        const std::vector<HudNotice> notices = game->describeFrame().hud.notices;
        if (captions) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, "a ghost rises");
            EXPECT_EQ(notices[0].place, HudNotice::Place::Caption);
        } else {
            EXPECT_TRUE(notices.empty());
        }
    }
}
