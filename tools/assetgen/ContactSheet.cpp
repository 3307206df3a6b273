// The montage shown in the README: main textures, the font atlas and the HUD images on the
// game's night background, each labelled with its file name in the game's own font; and the
// ghosts' voice, drawn as its waveform.
#include "Generators.h"
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr int kTile = 240;
constexpr int kGap = 16;
// Strip under each tile for its label: 2 pixels of space and 20 of text.
constexpr int kLabel = 22;
constexpr int kColumns = 5;
const glm::vec3 kBackground(0.055f, 0.06f, 0.075f);

// Clamps coordinates to the border, so area may ask for texels past the edge. Grey is spread over
// RGB with alpha 1; any channel count other than 1 or 3 is read as RGBA.
glm::vec4 texel(const Image& image, int x, int y)
{
    const std::uint8_t* px = image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    switch (image.channels) {
    case 1: return {px[0] / 255.0f, px[0] / 255.0f, px[0] / 255.0f, 1.0f};
    case 3: return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
    default: return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    }
}

// Box-filtered read of the source area that one destination pixel covers.
glm::vec4 area(const Image& image, float x0, float y0, float x1, float y1)
{
    glm::vec4 sum(0.0f);
    int count = 0;
    // Whole texels are averaged, and at least one is read, so count cannot be zero. Enlarging 64
    // pixels to 192, pixel 1 covers 0.33 to 0.67 and reads texel 0; shrinking 1024 to 240, it
    // covers 4.27 to 8.53 and reads texels 4 to 8.
    for (int y = static_cast<int>(y0); y < std::max(static_cast<int>(y0) + 1, static_cast<int>(std::ceil(y1))); ++y) {
        for (int x = static_cast<int>(x0); x < std::max(static_cast<int>(x0) + 1, static_cast<int>(std::ceil(x1))); ++x) {
            const glm::vec4 t = texel(image, x, y);
            // Weighting by alpha keeps the colour of transparent texels out of the average; the
            // result is premultiplied, as blend expects.
            sum += glm::vec4(glm::vec3(t) * t.w, t.w);
            ++count;
        }
    }
    return sum / static_cast<float>(count);
}

// Puts a premultiplied colour over the canvas, which stays opaque. Pixels outside the canvas are
// dropped, so callers need not clip.
void blend(ColorField& canvas, int x, int y, glm::vec4 premultiplied)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        return;
    }
    glm::vec4& dst = canvas.at(x, y);
    dst = glm::vec4(glm::vec3(dst) * (1.0f - premultiplied.w) + glm::vec3(premultiplied), 1.0f);
}

// The two axes scale separately, so an image whose proportions differ from the target is
// stretched.
void drawImage(ColorField& canvas, const Image& image, int left, int top, int width, int height)
{
    const float sx = static_cast<float>(image.width) / static_cast<float>(width);
    const float sy = static_cast<float>(image.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            blend(canvas, left + x, top + y,
                  area(image, static_cast<float>(x) * sx, static_cast<float>(y) * sy, static_cast<float>(x + 1) * sx,
                       static_cast<float>(y + 1) * sy));
        }
    }
}

void drawText(ColorField& canvas, const Image& font, const std::string& text, int left, int top, int size)
{
    // The atlas has 16 cells a row. With 64-pixel cells, 'A' (65) is at column 1, row 4, so its
    // cell starts at (64, 256).
    const int cell = font.width / 16;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]) & 0x7F;
        const float cx = static_cast<float>((code % 16) * cell);
        const float cy = static_cast<float>((code / 16) * cell);
        const float step = static_cast<float>(cell) / static_cast<float>(size);
        const int advance = size * 6 / 10; // tighter than the HUD, to fit file names under a tile
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                glm::vec4 c = area(font, cx + static_cast<float>(x) * step, cy + static_cast<float>(y) * step,
                                   cx + static_cast<float>(x + 1) * step, cy + static_cast<float>(y + 1) * step);
                // The colour is premultiplied, so scaling all four components fades the text to 85
                // % opacity. Cells are wider than the advance (20 against 12 at size 20) and
                // overlap, which works because their empty parts blend to nothing. The shift by
                // size / 5 offsets the blank left margin of a centred glyph.
                blend(canvas, left + static_cast<int>(i) * advance + x - size / 5, top + y, c * 0.85f);
            }
        }
    }
}

// The loop's waveform, the loudest sample of each column up and down from the middle, pale
// like the ghosts, on a transparent tile.
Image waveformTile(const Track& track)
{
    Image tile(kTile, kTile, 4);
    const Samples& samples = track.channels[0];
    // Starts above zero so that a silent track does not divide by zero below.
    float peak = 1e-6f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    // Rounds down: 100000 samples give 416 a column, and the last 160 are not drawn.
    const std::size_t perColumn = samples.size() / kTile;
    for (int x = 0; x < kTile; ++x) {
        float loudest = 0.0f;
        for (std::size_t i = 0; i < perColumn; ++i)
            loudest = std::max(loudest, std::abs(samples[static_cast<std::size_t>(x) * perColumn + i]));
        // The peak reaches 112 pixels from the middle, rows 8 to 232, which stays inside the tile.
        // A silent column still gets its middle row.
        const int reach = static_cast<int>(loudest / peak * (kTile / 2 - 8));
        for (int y = kTile / 2 - reach; y <= kTile / 2 + reach; ++y) {
            std::uint8_t* px = tile.at(x, y);
            px[0] = 200;
            px[1] = 220;
            px[2] = 255;
            px[3] = 230;
        }
    }
    return tile;
}

} // namespace

// Lays out whichever of the listed images exist, in list order, with the waveform last. The font
// atlas is required, since the labels are drawn from it.
void writeContactSheet(const ImageSet& images, const std::filesystem::path& path)
{
    // The array size must match the list: a spare slot would be a null pointer, which the lookup
    // below would turn into a string.
    static const std::array<const char*, 22> shown = {
        "preview:groundplane.obj", "preview:tree.obj", "preview:smallStone2.obj", "preview:backpack.obj",
        "preview:holyGrail.obj", "preview:ghost.obj", "preview:smallStone.obj",
        "textures/ground_albedo.png", "textures/ground_normal.png", "textures/tree_albedo.png",
        "textures/tree_normal.png", "textures/rock_albedo.png", "textures/rock_normal.png",
        "textures/grail_albedo.png", "textures/grail_roughness.png", "textures/backpack_diffuse.png",
        "textures/backpack_normal.png", "textures/ghost_diffuse.png", "textures/ghost_normal.png",
        "fonts/holstein.png", "textures/hud/heart_sparkle.png", "textures/particle.png"};
    const auto font = images.find("fonts/holstein.png");
    if (font == images.end()) {
        throw std::runtime_error("the contact sheet needs the font atlas");
    }
    // Holds pointers into images and to voice below, so both must outlive the drawing loop.
    std::vector<std::pair<std::string, const Image*>> tiles;
    for (const char* name : shown) {
        if (const auto it = images.find(name); it != images.end()) {
            tiles.emplace_back(name, &it->second);
        }
    }
    // Synthesised here instead of read from disk, so the tile appears even when generateAll skips
    // the sounds.
    const Image voice = waveformTile(makeGhostVoice());
    tiles.emplace_back("audio/GhostVoice.mp3", &voice);
    // Rounds up, so a partly filled last row gets its space: 23 tiles make 27 / 5 = 5 rows.
    const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    ColorField canvas(kGap + kColumns * (kTile + kGap), kGap + rows * (kTile + kLabel + kGap),
                      glm::vec4(kBackground, 1.0f));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int left = kGap + static_cast<int>(i % kColumns) * (kTile + kGap);
        const int top = kGap + static_cast<int>(i / kColumns) * (kTile + kLabel + kGap);
        const Image& image = *tiles[i].second;
        // Small HUD images are shown at a whole multiple of their size, to stay crisp.
        const int side = image.width < kTile ? image.width * (kTile / image.width) : kTile;
        drawImage(canvas, image, left + (kTile - side) / 2, top + (kTile - side) / 2, side, side);
        // Cuts at the last slash or colon: "preview:tree.obj" becomes "tree.obj". With neither,
        // npos + 1 wraps to 0 and the whole name is kept.
        std::string label = tiles[i].first.substr(tiles[i].first.find_last_of("/:") + 1);
        drawText(canvas, font->second, label, left, top + kTile + 2, 20);
    }
    writePng(toImage(canvas, 3), path);
}

} // namespace assetgen
