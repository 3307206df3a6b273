// What the head-up display draws, as plain data: the quads of a text or a row of hearts in
// the 800 x 600 HUD space (origin bottom left), and which texts a frame shows.
#pragma once

#include "core/Math.h"
#include "scene/HudState.h"

#include <string>
#include <string_view>
#include <vector>

// Two triangles per glyph or heart: 6 positions and 6 texture coordinates each.
struct HudQuads {
    std::vector<vec2> positions;
    std::vector<vec2> uvs;
};

// First glyph's cell at (x, y), each size x size, advancing right; cells of a 16 x 16 atlas.
HudQuads textQuads(std::string_view text, unsigned x, int y, int size);
// First heart at (x, y), each further one size to the left; each shows the whole image.
HudQuads heartQuads(unsigned x, int y, int size, unsigned count);

// "Survival timer:  M:SS".
std::string countdownText(int remainingSeconds);

struct HudText {
    std::string text;
    unsigned x;
    int y;
    int size;
    float alpha = 1.0f;
    bool operator==(const HudText&) const = default;
};

inline constexpr unsigned HeartsX = 740;
inline constexpr int HeartsY = 10;
inline constexpr int HeartSize = 40;

struct HudPlan {
    unsigned hearts = 0; // drawn at (HeartsX, HeartsY), HeartSize each
    std::vector<HudText> texts;
};

// At most this many captions show; the newest win.
inline constexpr std::size_t MaxCaptions = 4;

// F4 (showHud off) hides the hearts and the countdown only; "Paused" and the notices show
// whatever F4 says. Notices under the title stack down from below it; captions stack up from
// above the countdown.
HudPlan planHud(const HudState& state);
