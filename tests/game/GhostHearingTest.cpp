// Where the player hears a ghost, and the captions that say so: the geometry the voices and
// the captions share, and the captions' rules (what is said, how long, how many).
#include "game/GhostCaptions.h"
#include "game/GhostHearing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stands at height 1 and looks along -z with y up, which puts +x on the right.
const audio::Listener facingNorth{{0, 1, 0}, {0, 0, -1}, {0, 1, 0}};

TEST(GhostHearing, TheQuarterAGhostIsHeardInTurnsWithTheListener)
{
    struct Case {
        vec3 forward;
        vec3 ghost;
        const char* words;
    };
    // The larger horizontal component decides: (-5, 1, 1) is 5 to the left and 1 behind, so it is
    // left. Looking along +z puts the right-hand side at -x, and the same ghost is then heard on
    // the right. The downward view keeps -0.6 along z, enough to give a heading.
    const Case cases[] = {
        {{0, 0, -1}, {0, 1, -5}, "ahead"},       {{0, 0, -1}, {0, 1, 5}, "behind you"},
        {{0, 0, -1}, {-5, 1, 1}, "to the left"}, {{0, 0, -1}, {5, 1, -1}, "to the right"},
        // Turned round, left and right swap; looking down does not change the quarter.
        {{0, 0, 1}, {-5, 1, 1}, "to the right"}, {{0, -0.8f, -0.6f}, {-5, -1, 0}, "to the left"},
        // Unnormalised vectors, as a camera may give them.
        {{0, 0, -7}, {5, 1, 0}, "to the right"},
    };
    for (const Case& c : cases) {
        const audio::Listener listener{{0, 1, 0}, c.forward, {0, 3, 0}};
        const Heard heard = hear(listener, c.ghost);
        EXPECT_STREQ(directionWords(heard), c.words)
            << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z << " ghost " << c.ghost.x << ","
            << c.ghost.z;
        // The distance keeps the height that the quarter ignores: from (0, 1, 0) to (-5, -1, 0) it
        // is sqrt(25 + 4), about 5.39.
        EXPECT_FLOAT_EQ(heard.distance, glm::length(c.ghost - listener.position));
    }
}

// Clearly heard close by, faint at 20 units, nothing past the mist at 38.
TEST(GhostHearing, LoudnessFallsWithDistanceAndEndsInTheMist)
{
    const auto heardAt = [](float d) { return distanceGain(d) * mistFade(d); };
    EXPECT_FLOAT_EQ(heardAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(heardAt(3.0f), 1.0f);
    // -16.5 dB is a gain of about 0.15, or 3 / 20: what full loudness up to 3 units and a 1 /
    // distance fall after it give.
    EXPECT_NEAR(20.0 * std::log10(heardAt(20.0f)), -16.5, 0.1);
    EXPECT_GT(heardAt(29.0f), 0.0f);
    // A 1 / distance fall alone would leave 30 / 34, about 0.88, so losing more than half takes
    // the mist's fade.
    EXPECT_LT(heardAt(34.0f), heardAt(30.0f) / 2.0f);
    EXPECT_EQ(heardAt(38.0f), 0.0f);
    EXPECT_EQ(heardAt(60.0f), 0.0f);
}

TEST(GhostHearing, EachGhostsVoiceIsItsOwnYetTheSameEveryGame)
{
    std::vector<audio::Placement> voices;
    for (std::size_t ghost = 0; ghost < 17; ++ghost) {
        voices.push_back(ghostVoicePlacement(ghost, {1, 2, 3}));
        const audio::Placement& v = voices.back();
        EXPECT_GE(v.pitch, 0.9f);
        EXPECT_LE(v.pitch, 1.1f);
        EXPECT_GE(v.startSeconds, 0.0f);
        EXPECT_LT(v.startSeconds, ghostvoice::VoiceSeconds);
        EXPECT_EQ(v.position, vec3(1, 2, 3));
        // Another position gives the same pitch: it depends on the ghost's index, not on chance or
        // place.
        EXPECT_EQ(v.pitch, ghostVoicePlacement(ghost, {}).pitch);
    }
    // The differences in pitch and start are added up, so two ghosts may share one of them as long
    // as the other differs enough.
    for (std::size_t a = 0; a < voices.size(); ++a)
        for (std::size_t b = a + 1; b < voices.size(); ++b)
            EXPECT_GT(std::abs(voices[a].pitch - voices[b].pitch) + std::abs(voices[a].startSeconds - voices[b].startSeconds),
                      0.005f)
                << a << " and " << b;
}

std::vector<std::string> texts(const GhostCaptions& captions)
{
    std::vector<std::string> out;
    for (const HudNotice& notice : captions.notices()) {
        EXPECT_EQ(notice.place, HudNotice::Place::Caption);
        out.push_back(notice.text);
    }
    return out;
}

TEST(GhostCaptionLines, ARisingAndACloseGhostAreSaidWithTheirQuarter)
{
    GhostCaptions captions;
    std::vector<vec3> ghosts{{0, 1, -30}};
    captions.update(0.1f, facingNorth, ghosts, false);
    EXPECT_EQ(texts(captions), std::vector<std::string>{"a ghost rises"});

    ghosts[0] = {0, 1, 4}; // came round behind
    captions.update(0.1f, facingNorth, ghosts, false);
    EXPECT_EQ(texts(captions), (std::vector<std::string>{"a ghost rises", "a ghost is close, behind you"}));

    // Still close: said once. Away past the second distance and back: said again.
    captions.update(0.1f, facingNorth, ghosts, false);
    // At 8 the ghost has not gone far enough to be announced anew, although its quarter changed;
    // at 12 it has, so coming back to 5 is said again. The gap between the two distances keeps a
    // ghost hovering near one of them from repeating its line.
    ghosts[0] = {-8, 1, 0};
    captions.update(0.1f, facingNorth, ghosts, false);
    EXPECT_EQ(texts(captions).size(), 2u);
    ghosts[0] = {-12, 1, 0};
    captions.update(0.1f, facingNorth, ghosts, false);
    ghosts[0] = {-5, 1, 0};
    captions.update(0.1f, facingNorth, ghosts, false);
    EXPECT_EQ(texts(captions).back(), "a ghost is close, to the left");
}

TEST(GhostCaptionLines, FrozenGhostsAreNotSaidToBeClose)
{
    GhostCaptions captions;
    captions.update(0.1f, facingNorth, {{3, 1, 0}}, true);
    EXPECT_EQ(texts(captions), std::vector<std::string>{"a ghost rises"});
    // The freeze must not use up the announcement: the ghost stood at distance 3 all along, and
    // the line comes with the first unfrozen update.
    captions.update(0.1f, facingNorth, {{3, 1, 0}}, false);
    EXPECT_EQ(texts(captions).back(), "a ghost is close, to the right");
}

TEST(GhostCaptionLines, LinesFadeOutAndOnlyTheNewestFewStay)
{
    GhostCaptions captions;
    std::vector<vec3> ghosts;
    // Each pass adds a ghost, so the rising line is renewed and ends up last, as the newest,
    // behind the close line.
    for (int i = 0; i < 5; ++i) {
        ghosts.push_back({-4.0f - static_cast<float>(i), 1.0f, 0.0f});
        captions.update(0.1f, facingNorth, ghosts, false);
    }
    // One rising line (refreshed each time) and one close line (said once per quarter).
    EXPECT_EQ(texts(captions), (std::vector<std::string>{"a ghost is close, to the left", "a ghost rises"}));
    EXPECT_LE(captions.notices().size(), GhostCaptions::MaxLines);

    for (int i = 0; i < 3; ++i)
        captions.update(0.1f, facingNorth, ghosts, false);
    const float start = captions.notices().back().alpha;
    EXPECT_FLOAT_EQ(start, 1.0f);
    // The newest line has aged 0.3 in the three updates above, so this step brings it to
    // LineSeconds - FadeSeconds / 2, halfway through its fade; another FadeSeconds then takes it
    // past its end.
    captions.update(GhostCaptions::LineSeconds - GhostCaptions::FadeSeconds / 2.0f - 0.3f, facingNorth, ghosts, false);
    const float fading = captions.notices().back().alpha;
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    captions.update(GhostCaptions::FadeSeconds, facingNorth, ghosts, false);
    EXPECT_TRUE(captions.notices().empty());

    ghosts.push_back({0, 1, -20});
    captions.update(0.1f, facingNorth, ghosts, false);
    captions.clear();
    EXPECT_TRUE(captions.notices().empty());
    captions.update(0.1f, facingNorth, {}, false);
    EXPECT_TRUE(captions.notices().empty()) << "a cleared game has no ghosts to announce";
}

} // namespace
