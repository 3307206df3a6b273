// HUD layout without GL: glyph and heart quads, the countdown text and what a frame shows.
#include "render/HudLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(HudText, GlyphQuadsAdvanceBySizeAndPickTheirAtlasCell) {
    // Each glyph is two triangles, six vertices, so two characters give twelve.
    const HudQuads quads = textQuads("A!", 20, 30, 10);
    ASSERT_EQ(quads.positions.size(), 12u);
    // The corner order is top left, bottom left, top right, then bottom right, top right, bottom
    // left. Here y grows upwards, and (20, 30) is the glyph's lower left corner.
    EXPECT_THAT(std::vector<vec2>(quads.positions.begin(), quads.positions.begin() + 6),
                ElementsAre(vec2(20, 40), vec2(20, 30), vec2(30, 40), vec2(30, 30), vec2(30, 40), vec2(20, 30)));
    EXPECT_EQ(quads.positions[6], vec2(30, 40)) << "the second glyph starts where the first ends";
    // Vertex 9 is the fourth of the second glyph, its bottom right corner: x = 20 + 2 x 10.
    EXPECT_EQ(quads.positions[9], vec2(40, 30));
    // 'A' = 65: column 1, row 4; the cell's first row (smaller v) goes to the top edge.
    const float d = 1.0f / 16;
    // The atlas is 16 x 16 cells and 65 = 4 x 16 + 1. A sixteenth is exact in binary, so these
    // floats can be compared without a tolerance.
    EXPECT_THAT(std::vector<vec2>(quads.uvs.begin(), quads.uvs.begin() + 6),
                ElementsAre(vec2(d, 4 * d), vec2(d, 5 * d), vec2(2 * d, 4 * d), vec2(2 * d, 5 * d), vec2(2 * d, 4 * d),
                            vec2(d, 5 * d)));
    EXPECT_EQ(quads.uvs[6], vec2(1 * d, 2 * d)) << "'!' = 33: column 1, row 2";
}

TEST(HudText, EmptyTextAndHighCodes) {
    EXPECT_TRUE(textQuads("", 20, 20, 18).positions.empty());
    // Code 200 is -56 as a signed byte: remainder -8, quotient -3.
    const HudQuads high = textQuads("\xC8", 0, 0, 8);
    // Integer division truncates towards zero: -56 = -3 x 16 - 8. Reading the byte as unsigned
    // would give column 8, row 12 instead, so the signedness of the character type matters to this
    // result.
    EXPECT_EQ(high.uvs[0], vec2(-8.0f / 16, -3.0f / 16));
}

TEST(HudHearts, RowGrowsToTheLeftAndShowsTheWholeImage) {
    // The x given is the left edge of the first heart, and each further one starts 40 lower: 740,
    // 700, 660.
    const HudQuads three = heartQuads(740, 10, 40, 3);
    ASSERT_EQ(three.positions.size(), 18u);
    EXPECT_EQ(three.positions[0], vec2(740, 50));
    EXPECT_EQ(three.positions[3], vec2(780, 10));
    EXPECT_EQ(three.positions[12], vec2(660, 50)) << "third heart's left edge";
    // The corners come in the same order as a glyph's, with v = 0 on the top edge, but u and v run
    // over the full 0 to 1 rather than one atlas cell.
    EXPECT_THAT(std::vector<vec2>(three.uvs.begin(), three.uvs.begin() + 6),
                ElementsAre(vec2(0, 0), vec2(0, 1), vec2(1, 0), vec2(1, 1), vec2(1, 0), vec2(0, 1)));
    const HudQuads four = heartQuads(740, 10, 40, 4);
    // Six vertices a heart, so the fourth begins at 18, with its left edge at 740 - 3 x 40 = 620.
    // Hearts already placed do not move when one is added.
    EXPECT_EQ(four.positions[18], vec2(620, 50));
    EXPECT_EQ(four.positions[21], vec2(660, 10));
    EXPECT_TRUE(heartQuads(740, 10, 40, 0).positions.empty());
}

TEST(HudCountdown, MinutesAndTwoDigitSeconds) {
    // 65 and 9 cover the padding: 65 = 1 x 60 + 5 must read 1:05, not 1:5. 180 and 179 sit on
    // either side of a full minute.
    const std::pair<int, const char*> cases[] = {
        {180, "Survival timer:  3:00"}, {179, "Survival timer:  2:59"}, {65, "Survival timer:  1:05"},
        {70, "Survival timer:  1:10"},  {9, "Survival timer:  0:09"},   {0, "Survival timer:  0:00"},
    };
    for (const auto& [remaining, text] : cases) EXPECT_EQ(countdownText(remaining), text);
}

TEST(HudPlanning, WhatEachFlagShows) {
    const HudText countdown{"Survival timer:  2:59", 20, 20, 18};
    const HudText restarting{"Game is restarting...", 100, 120, 30};
    const HudText title{"Murkhollow", 40, 350, 60};

    // The HUD flag keeps its default here, and hearts and countdown still appear, so a fresh state
    // has the HUD on.
    HudState playing;
    playing.lives = 3;
    playing.remainingSeconds = 179;
    playing.showTitle = true;
    HudPlan plan = planHud(playing);
    EXPECT_EQ(plan.hearts, 3u);
    EXPECT_THAT(plan.texts, ElementsAre(countdown, title));

    // F4 hides hearts and countdown, nothing else.
    HudState hidden = playing;
    // Lives stay at 3 in this copy, so the absence of hearts below comes from the flag alone.
    hidden.showHud = false;
    // Both outcomes at once, to pin their order: the winning texts, the losing ones, then the
    // title. Each outcome adds its own restart line, so that line appears twice.
    hidden.playerWon = hidden.playerDead = true;
    plan = planHud(hidden);
    EXPECT_EQ(plan.hearts, 0u);
    EXPECT_THAT(plan.texts, ElementsAre(HudText{"Congratulations!", 40, 400, 45},
                                        HudText{"You survived this nightmare", 55, 320, 25}, restarting,
                                        HudText{"You are", 190, 400, 55}, HudText{"DEAD", 250, 310, 70}, restarting,
                                        title));

    HudState dead;
    dead.lives = 0;
    dead.remainingSeconds = 179;
    dead.playerDead = true;
    plan = planHud(dead);
    EXPECT_EQ(plan.hearts, 0u) << "no hearts at 0 lives";
    // The countdown, the two lines of the death message and the restart line. The title is off by
    // default.
    EXPECT_EQ(plan.texts.size(), 4u);

    // Paused shows with the HUD hidden too: a player must see why nothing moves.
    HudState paused = hidden;
    paused.playerWon = paused.playerDead = false;
    paused.paused = true;
    plan = planHud(paused);
    // The pause text comes after the title, so it is drawn last.
    EXPECT_THAT(plan.texts, ElementsAre(title, HudText{"Paused", 220, 250, 60}));
}

TEST(HudPlanning, NoticesStackUnderTheTitleAndCaptionsKeepTheNewest) {
    using Place = HudNotice::Place;
    // Notices of both kinds are mixed on purpose: each kind is placed by its own order, whatever
    // stands between.
    HudState state;
    state.showHud = false;
    state.notices = {{"Last game: 1:02", Place::UnderTitle}, {"c1", Place::Caption}, {"c2", Place::Caption, 0.5f},
                     {"Best: 2:00", Place::UnderTitle},       {"c3", Place::Caption}, {"c4", Place::Caption},
                     {"c5", Place::Caption, 0.25f}};
    const HudPlan plan = planHud(state);
    // The oldest caption goes once more than MaxCaptions wait; the newest is lowest, and each
    // keeps its own fade.
    EXPECT_THAT(plan.texts, ElementsAre(HudText{"Last game: 1:02", 40, 310, 18}, HudText{"Best: 2:00", 40, 286, 18},
                                        HudText{"c2", 20, 116, 16, 0.5f}, HudText{"c3", 20, 94, 16},
                                        HudText{"c4", 20, 72, 16}, HudText{"c5", 20, 50, 16, 0.25f}));
}

} // namespace
