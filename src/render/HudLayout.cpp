/*
 * Works out HUD geometry and content without touching GL. planHud picks the hearts and texts of a
 * frame from the game state, and textQuads and heartQuads turn such entries into triangles in HUD
 * units. Texts are appended in the order they are to be drawn, so a later one lies over an earlier
 * one.
 */
#include "render/HudLayout.h"

#include <cstdio>

namespace {

constexpr float Cell = 0.0625f; // one of 16 atlas cells

void addQuad(HudQuads& quads, float left, float right, float bottom, float top, vec2 uv0, vec2 uv1) {
    // Top left, bottom left, top right, then bottom right, top right, bottom left: both triangles
    // wind counter-clockwise. The texture coordinates below follow the same order, with uv0 at the
    // top left.
    const vec2 corners[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}, {right, top}, {left, bottom}};
    const vec2 uvs[] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv1.y}};
    quads.positions.insert(quads.positions.end(), std::begin(corners), std::end(corners));
    quads.uvs.insert(quads.uvs.end(), std::begin(uvs), std::end(uvs));
}

} // namespace

HudQuads textQuads(std::string_view text, unsigned x, int y, int size) {
    HudQuads quads;
    quads.positions.reserve(6 * text.size());
    quads.uvs.reserve(6 * text.size());
    const float bottom = float(y);
    const float top = float(y + size);
    for (unsigned i = 0; i < text.size(); ++i) {
        // Both edges come from the index, so neighbouring cells meet exactly: from x 20 at size
        // 18, the third glyph spans 56 to 74.
        const unsigned left = x + i * size;
        const unsigned right = x + (i + 1) * size;
        // Codes are taken as signed bytes, like the atlas was laid out for.
        const int code = static_cast<signed char>(text[i]);
        // The low four bits pick the column and the rest the row: 'A' is 65, so column 1, row 4,
        // and uv (0.0625, 0.25).
        const vec2 uv(float(code % 16) * Cell, float(code / 16) * Cell);
        addQuad(quads, float(left), float(right), bottom, top, uv, uv + vec2(Cell));
    }
    return quads;
}

HudQuads heartQuads(unsigned x, int y, int size, unsigned count) {
    HudQuads quads;
    const float bottom = float(y);
    const float top = float(y + size);
    for (unsigned i = 0; i < count; ++i) {
        // The arithmetic is unsigned. For i = 2 the factor 1 - i wraps, but adding x wraps it
        // back: x 740 and size 40 give 660 to 700. The left edge must not pass below 0, which
        // leaves room for 19 hearts at those values.
        const unsigned left = x - i * size;
        const unsigned right = x + (1 - i) * size;
        addQuad(quads, float(left), float(right), bottom, top, vec2(0.0f), vec2(1.0f));
    }
    return quads;
}

std::string countdownText(int remainingSeconds) {
    char text[64];
    // 125 seconds become 2 and 5, and the second format supplies the missing zero: 2:05.
    const int seconds = remainingSeconds % 60;
    std::snprintf(text, sizeof text, seconds >= 10 ? "Survival timer:  %d:%d" : "Survival timer:  %d:0%d",
                  remainingSeconds / 60, seconds);
    return text;
}

HudPlan planHud(const HudState& state) {
    HudPlan plan;
    if (state.showHud) {
        // The test keeps a negative count from turning into a huge unsigned one.
        if (state.lives > 0) plan.hearts = unsigned(state.lives);
        plan.texts.push_back({countdownText(state.remainingSeconds), 20, 20, 18});
    }
    if (state.playerWon) {
        plan.texts.push_back({"Congratulations!", 40, 400, 45});
        plan.texts.push_back({"You survived this nightmare", 55, 320, 25});
        plan.texts.push_back({"Game is restarting...", 100, 120, 30});
    }
    if (state.playerDead) {
        plan.texts.push_back({"You are", 190, 400, 55});
        plan.texts.push_back({"DEAD", 250, 310, 70});
        plan.texts.push_back({"Game is restarting...", 100, 120, 30});
    }
    if (state.showTitle) plan.texts.push_back({"Murkhollow", 40, 350, 60});
    // Centred, below where the title stands.
    if (state.paused) plan.texts.push_back({"Paused", 220, 250, 60});
    // Counts only the notices under the title, whose rows therefore stand at 310, 286, 262 and so
    // on.
    int underTitle = 0;
    // These point into state.notices, which outlives them.
    std::vector<const HudNotice*> captions;
    for (const HudNotice& notice : state.notices) {
        if (notice.place == HudNotice::Place::UnderTitle)
            plan.texts.push_back({notice.text, 40, 310 - 24 * underTitle++, 18, notice.alpha});
        else
            captions.push_back(&notice);
    }
    // Comparing first avoids an unsigned subtraction below zero. Six captions start at index 2,
    // and the four shown stand at 116, 94, 72 and 50, the last in the list lowest.
    const std::size_t firstCaption = captions.size() > MaxCaptions ? captions.size() - MaxCaptions : 0;
    for (std::size_t i = firstCaption; i < captions.size(); ++i) {
        const int row = int(captions.size() - 1 - i); // the newest lowest
        plan.texts.push_back({captions[i]->text, 20, 50 + 22 * row, 16, captions[i]->alpha});
    }
    return plan;
}
