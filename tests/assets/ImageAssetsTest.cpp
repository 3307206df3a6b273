// Shipped images as the game decodes them: the font atlas grid, the HUD and particle images'
// alpha, normal maps that decode to unit normals, and repeating textures without seams.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Pixels are stored row by row from the top, with the channels of each pixel side by side. An
// empty vector means the image did not decode, so each test asserts that it is not empty before it
// reads a pixel.
struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;

    // There is no bounds check, so x, y and c must lie inside the image. In a 64 pixel wide image
    // with 4 channels, at(2, 1, 3) reads index (1 * 64 + 2) * 4 + 3 = 267, the alpha of the third
    // pixel in the second row.
    int at(int x, int y, int c) const { return pixels[static_cast<std::size_t>((y * width + x) * channels + c)]; }
};

Decoded decodeImage(const std::string& relative)
{
    Decoded d;
    const std::string path = std::string(MURK_SOURCE_DIR) + "/assets/" + relative;
    // The final 0 asks stb_image for the file's own channel count. A forced count would convert
    // the pixels and hide a file saved in the wrong format.
    unsigned char* data = stbi_load(path.c_str(), &d.width, &d.height, &d.channels, 0);
    if (data != nullptr) {
        d.pixels.assign(data, data + static_cast<std::size_t>(d.width * d.height * d.channels));
        stbi_image_free(data);
    }
    return d;
}

struct CellInk {
    int pixels = 0;
    // Both start beyond any real column, so the first ink pixel sets left and right together. In
    // an empty cell they keep these values and mean nothing; check pixels first.
    int left = 1 << 30, right = -1;
    bool touchesBorder = false;
};

// The character code picks the cell: 'A' is 65, so column 65 % 16 = 1 and row 65 / 16 = 4. Alpha
// of 32 or less does not count as ink, so a faint antialiased fringe neither widens the glyph nor
// touches the border. Columns in the result are relative to the cell, not the atlas.
CellInk inkInCell(const Decoded& atlas, int code)
{
    const int cell = atlas.width / 16;
    const int x0 = (code % 16) * cell;
    const int y0 = (code / 16) * cell; // row 0 at the top of the image
    CellInk ink;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            if (atlas.at(x0 + x, y0 + y, 3) > 32) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.touchesBorder |= x == 0 || y == 0 || x == cell - 1 || y == cell - 1;
            }
        }
    }
    return ink;
}

TEST(FontAtlas, IsASquareGridOfSixteenCellsWithWhiteGlyphsOnTransparency)
{
    const Decoded atlas = decodeImage("fonts/holstein.png");
    ASSERT_FALSE(atlas.pixels.empty());
    EXPECT_EQ(atlas.channels, 4);
    EXPECT_EQ(atlas.width, atlas.height);
    EXPECT_EQ(atlas.width % 16, 0);
    EXPECT_GT(inkInCell(atlas, 'A').pixels, 0);
    EXPECT_GT(inkInCell(atlas, '0').pixels, 0);
    EXPECT_EQ(inkInCell(atlas, ' ').pixels, 0);
    // Ink is white, so the HUD's colour comes through unchanged.
    const int cell = atlas.width / 16;
    // Here any alpha above 0 counts, so the faint edge pixels must be white too. The sum reaches
    // 765 only when all three channels are 255.
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const int px = ('A' % 16) * cell + x;
            const int py = ('A' / 16) * cell + y;
            if (atlas.at(px, py, 3) > 0) {
                ASSERT_EQ(atlas.at(px, py, 0) + atlas.at(px, py, 1) + atlas.at(px, py, 2), 3 * 255);
            }
        }
    }
}

// Each character is drawn as its whole cell advancing by the cell's width, so every printable
// glyph must lie inside its own cell, centred across it.
TEST(FontAtlas, EveryPrintableGlyphSitsCentredInsideItsCell)
{
    const Decoded atlas = decodeImage("fonts/holstein.png");
    ASSERT_FALSE(atlas.pixels.empty());
    const int cell = atlas.width / 16;
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(std::string("character ") + static_cast<char>(code));
        const CellInk ink = inkInCell(atlas, code);
        ASSERT_GT(ink.pixels, 0);
        EXPECT_FALSE(ink.touchesBorder);
        // right is the last inked column, so the ink ends at right + 1. Ink in columns 10 to 21 of
        // a 32 pixel cell gives (10 + 21 + 1) / 2 = 16, exactly the middle; the tolerance there is
        // 2 pixels.
        const double centre = (ink.left + ink.right + 1) * 0.5;
        EXPECT_NEAR(centre, cell * 0.5, cell / 16.0);
    }
    // Codes on both sides of the printable range must be blank; the space, 32, is covered by the
    // grid test.
    for (int code : {0, 10, 31, 127, 128, 255}) {
        EXPECT_EQ(inkInCell(atlas, code).pixels, 0) << "code " << code;
    }
}

TEST(HudImages, HaveTransparentCornersAndAnOpaqueCentre)
{
    for (const char* file : {"textures/hud/heart_sparkle.png", "textures/particle.png"}) {
        SCOPED_TRACE(file);
        const Decoded image = decodeImage(file);
        ASSERT_FALSE(image.pixels.empty());
        ASSERT_EQ(image.channels, 4);
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 64);
        const int w = image.width - 1;
        const int h = image.height - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
            EXPECT_EQ(image.at(x, y, 3), 0);
        }
        EXPECT_GT(image.at(image.width / 2, image.height / 2, 3), 200);
    }
    const Decoded heart = decodeImage("textures/hud/heart_sparkle.png");
    ASSERT_FALSE(heart.pixels.empty());
    const int cx = heart.width / 2;
    // The sample lies a little below the middle: row 38 of 64.
    const int cy = heart.height * 6 / 10;
    EXPECT_GT(heart.at(cx, cy, 0), 2 * heart.at(cx, cy, 1)) << "the heart is red";
}

TEST(HudImages, ParticleFadesOutwards)
{
    const Decoded p = decodeImage("textures/particle.png");
    ASSERT_FALSE(p.pixels.empty());
    const int c = p.width / 2;
    // One more than the largest alpha, so the sample at the centre always passes. After that each
    // sample, 4 pixels further right, may equal the one before but not exceed it.
    int previous = 256;
    for (int r = 0; r < c; r += 4) {
        const int alpha = p.at(c + r, c, 3);
        EXPECT_LE(alpha, previous) << "radius " << r;
        previous = alpha;
    }
}

TEST(NormalMaps, DecodeToUnitNormalsFacingOutOfTheSurface)
{
    for (const char* file : {"ground_normal.png", "tree_normal.png", "rock_normal.png", "grail_normal.png",
                             "backpack_normal.png", "ghost_normal.png"}) {
        SCOPED_TRACE(file);
        const Decoded map = decodeImage(std::string("textures/") + file);
        ASSERT_FALSE(map.pixels.empty());
        ASSERT_GE(map.channels, 3);
        double meanZ = 0.0;
        for (int y = 0; y < map.height; y += 3) {
            for (int x = 0; x < map.width; x += 3) {
                // Bytes 0 to 255 map to -1 to 1. No byte gives exactly 0 (127 and 128 give about
                // -0.004 and 0.004), so the length can only be checked with a tolerance.
                const double nx = map.at(x, y, 0) / 127.5 - 1.0;
                const double ny = map.at(x, y, 1) / 127.5 - 1.0;
                const double nz = map.at(x, y, 2) / 127.5 - 1.0;
                ASSERT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0, 0.03) << "at " << x << ',' << y;
                ASSERT_GT(nz, 0.0);
                meanZ += nz;
            }
        }
        // The divisor is the number of samples as long as neither side is a multiple of 3: for 512
        // pixels, x runs 0, 3, ... 510, which is 171 = 512 / 3 + 1. For a multiple of 3 it would
        // count one too many and lower the mean.
        EXPECT_GT(meanZ / ((map.width / 3 + 1) * (map.height / 3 + 1)), 0.8);
    }
}

// A repeating texture's last column must continue into its first as smoothly as neighbouring
// columns continue into each other (and the same for rows).
struct TileCase {
    const char* file;
    // x1 is exclusive: 0 and 512 mean columns 0 to 511.
    int x0, x1; // the columns that repeat
};

// Compares two parallel lines of count pixels, one starting at a and one at b, both advancing by
// (dx, dy). The result is the mean difference per pixel, summed over at most three channels, so it
// ranges from 0 to 765; alpha is left out.
double meanStep(const Decoded& image, int ax, int ay, int bx, int by, int count, int dx, int dy)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < std::min(image.channels, 3); ++c) {
            sum += std::abs(image.at(ax + i * dx, ay + i * dy, c) - image.at(bx + i * dx, by + i * dy, c));
        }
    }
    return sum / count;
}

TEST(RepeatingTextures, HaveNoSeamWhereTheyWrap)
{
    const TileCase cases[] = {
        {"ground_albedo.png", 0, 512}, {"ground_normal.png", 0, 512}, {"rock_albedo.png", 0, 256},
        {"rock_normal.png", 0, 256},   {"tree_albedo.png", 0, 256},   {"tree_normal.png", 0, 256},
    };
    for (const TileCase& t : cases) {
        SCOPED_TRACE(t.file);
        const Decoded image = decodeImage(std::string("textures/") + t.file);
        ASSERT_FALSE(image.pixels.empty());
        const int last = t.x1 - 1;
        const int width = t.x1 - t.x0;
        double inside = 0.0;
        for (int x = t.x0; x < last; x += 7) inside += meanStep(image, x, 0, x + 1, 0, image.height, 0, 1);
        // Divides by the number of sampled column pairs, rounded up. With last = 511, x takes 0,
        // 7, ... 504, which is 73 values, and (511 + 6) / 7 = 73.
        inside /= (last - t.x0 + 6) / 7;
        const double seamX = meanStep(image, last, 0, t.x0, 0, image.height, 0, 1);
        // The limit follows the texture's own contrast, and the constant leaves a nearly flat
        // texture some room: if neighbours differ by 5 on average, the seam may differ by just
        // under 12.
        EXPECT_LT(seamX, 2.0 * inside + 2.0) << "columns";
        double insideRows = 0.0;
        for (int y = 0; y < image.height - 1; y += 7) insideRows += meanStep(image, t.x0, y, t.x0, y + 1, width, 1, 0);
        // The same rounding up for height - 1 row pairs: a height of 256 samples y = 0, 7, ...
        // 252, which is 37 = 261 / 7.
        insideRows /= (image.height + 5) / 7;
        const double seamY = meanStep(image, t.x0, image.height - 1, t.x0, 0, width, 1, 0);
        EXPECT_LT(seamY, 2.0 * insideRows + 2.0) << "rows";
    }
}

} // namespace
