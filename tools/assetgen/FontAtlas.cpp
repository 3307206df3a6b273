#include "HudImages.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace {
constexpr int SolidGlyph = 1;
}

Image makeFontAtlas(const std::filesystem::path& fontFile, int cellSize)
{
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read font " + fontFile.string());
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        throw std::runtime_error("not a TrueType font: " + fontFile.string());
    }

    // The HUD draws every character as a square and advances by that square, so glyphs are made
    // as large as the cell allows: the em fills most of it, the few glyphs too wide for that
    // (M, W, m, w, @, %) are shrunk on their own, and the common baseline centres the span from
    // the highest ascender to the lowest descender of printable ASCII.
    const float margin = static_cast<float>(cellSize) * 0.06f;
    const float room = static_cast<float>(cellSize) - 2.0f * margin;
    float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(cellSize) * 0.95f);
    int top = 0;
    int bottom = 0;
    for (int code = 33; code <= 126; ++code) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBox(&font, code, &x0, &y0, &x1, &y1);
        top = std::max(top, y1);
        bottom = std::min(bottom, y0);
    }
    scale = std::min(scale, room / static_cast<float>(top - bottom));
    const float baseline = margin + static_cast<float>(top) * scale;

    Image atlas(cellSize * 16, cellSize * 16, 4);
    for (std::size_t i = 0; i < atlas.pixels.size(); i += 4) {
        // White everywhere, glyph or not, so filtering never pulls in a dark fringe.
        atlas.pixels[i] = atlas.pixels[i + 1] = atlas.pixels[i + 2] = 255;
    }
    for (int code = 32; code <= 126; ++code) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBitmapBox(&font, code, scale, scale, &x0, &y0, &x1, &y1);
        const int inkWidth = x1 - x0;
        const int inkHeight = y1 - y0;
        if (inkWidth <= 0 || inkHeight <= 0) {
            continue; // the space stays empty
        }
        float glyphScale = scale;
        if (static_cast<float>(inkWidth) > room) {
            glyphScale = scale * room / static_cast<float>(inkWidth);
        }
        std::vector<unsigned char> coverage(static_cast<std::size_t>(cellSize * cellSize), 0);
        stbtt_GetCodepointBitmapBox(&font, code, glyphScale, glyphScale, &x0, &y0, &x1, &y1);
        const float left = (static_cast<float>(cellSize) - static_cast<float>(x1 - x0)) * 0.5f;
        const int originX = static_cast<int>(std::floor(left));
        const int originY = static_cast<int>(std::floor(baseline)) + y0;
        const int w = std::min(x1 - x0, cellSize - originX);
        const int h = std::min(y1 - y0, cellSize - std::max(originY, 0));
        if (w <= 0 || h <= 0 || originY < 0) {
            throw std::runtime_error("glyph does not fit its cell: " + std::to_string(code));
        }
        stbtt_MakeCodepointBitmapSubpixel(&font, &coverage[static_cast<std::size_t>(originY * cellSize + originX)], w, h,
                                          cellSize, glyphScale, glyphScale, left - static_cast<float>(originX), 0.0f,
                                          code);

        const int cellX = (code % 16) * cellSize;
        const int cellY = (code / 16) * cellSize;
        for (int y = 0; y < cellSize; ++y) {
            for (int x = 0; x < cellSize; ++x) {
                atlas.at(cellX + x, cellY + y)[3] = coverage[static_cast<std::size_t>(y * cellSize + x)];
            }
        }
    }
    // Code 1: a solid block, the menu's backdrop and highlight. Row 0 holds no other glyph, so
    // filtering at the edges of the text's cells never reaches it.
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            atlas.at(SolidGlyph * cellSize + x, y)[3] = 255;
        }
    }
    return atlas;
}

} // namespace assetgen
