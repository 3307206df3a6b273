/*
 * Paints the surface textures of the game's models from layered noise and scattered shapes, then
 * saves them as PNG maps. Each paint function fills the colour, height and shine fields of a
 * TextureSet texel by texel, and some then stamp details over that base. The height field drives
 * the rest: occlusionFromHeight turns it into the ao field, so it has to run after the last height
 * change, and writeTextureSet derives the normal map from it. The pbr flag given to the set
 * decides which maps are written, so a paint function must fill the fields that belong to its
 * kind.
 */
#include "Textures.h"

#include "Angles.h"
#include "Models.h"
#include "Noise.h"
#include "Paint.h"
#include "Rng.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {
namespace {


glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Texel centre of (x, y) as (u, v) in OBJ terms: v grows towards the top of the image.
glm::vec2 uvOf(const Field& f, int x, int y)
{
    // The half texel puts the sample in the middle: in a 512 image, x = 0 gives u of about 0.001
    // and y = 0 gives v of about 0.999.
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(f.width),
            1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(f.height)};
}

// Averages along rows and then along columns, which equals a full square average at far less cost:
// radius 4 covers 81 texels with 18 reads for each. Reads past an edge go through wrapped().
Field boxBlur(const Field& in, int radius)
{
    Field tmp(in.width, in.height);
    Field out(in.width, in.height);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float s = 0.0f;
            for (int k = -radius; k <= radius; ++k) s += in.wrapped(x + k, y);
            tmp.at(x, y) = s * norm;
        }
    }
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float s = 0.0f;
            for (int k = -radius; k <= radius; ++k) s += tmp.wrapped(x, y + k);
            out.at(x, y) = s * norm;
        }
    }
    return out;
}

// Cavities (texels below their surroundings) darken; open, raised texels stay at 1.
void occlusionFromHeight(TextureSet& set, int radius, float depth)
{
    const Field blurred = boxBlur(set.height, radius);
    for (std::size_t i = 0; i < set.ao.values.size(); ++i) {
        // With depth 3, a texel 0.1 below its blurred surroundings gets 0.7, and from about 0.22
        // below the floor of 0.35 holds, so deep cracks never go fully black.
        const float below = std::max(blurred.values[i] - set.height.values[i], 0.0f);
        set.ao.values[i] = std::clamp(1.0f - below * depth, 0.35f, 1.0f);
    }
}

// Calls paint(x, y) for every texel within `radius` of (cx, cy), wrapping inside the region
// [x0, x0 + w) x [y0, y0 + h) so that scattered details tile with their region.
template <typename Fn>
void stamp(float cx, float cy, float radius, int x0, int y0, int w, int h, Fn paint)
{
    // The loops cover the whole enclosing square, so paint also receives corner texels beyond the
    // radius and has to test the distance itself.
    for (int dy = static_cast<int>(std::floor(-radius)); dy <= static_cast<int>(std::ceil(radius)); ++dy) {
        for (int dx = static_cast<int>(std::floor(-radius)); dx <= static_cast<int>(std::ceil(radius)); ++dx) {
            const int px = static_cast<int>(std::floor(cx)) + dx;
            const int py = static_cast<int>(std::floor(cy)) + dy;
            // Adding w before the second remainder handles negative positions: with x0 = 0 and w =
            // 512, px = -3 lands on 509.
            const int wx = x0 + ((px - x0) % w + w) % w;
            const int wy = y0 + ((py - y0) % h + h) % h;
            // The offsets come from the unwrapped position, so a shape that crosses the region's
            // edge continues on the far side in one piece.
            paint(wx, wy, static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
        }
    }
}

// Sets along to 0 at a and 1 at b. The two ends must differ, because the squared length is a
// divisor; the clamp gives the segment rounded ends.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& along)
{
    const glm::vec2 ab = b - a;
    along = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * along));
}

} // namespace

TextureSet paintGround()
{
    constexpr int kSize = 512;
    TextureSet set("ground", true, kSize);
    const float s = static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            // The number that scales uv is handed to the noise again as its third argument. Change
            // the two together, or the pattern no longer meets itself at the image's edges.
            const float dirt = fbm(uv.x * 4, uv.y * 4, 4, 4, 11);
            // Turns noise into a soft mask: -0.05 and below is bare soil, 0.3 and above is full
            // moss, and 0.125 is an even mix.
            const float moss = smoothstep(-0.05f, 0.3f, fbm(uv.x * 6, uv.y * 6, 6, 5, 12));
            const float grain = fbm(uv.x * 64, uv.y * 64, 64, 2, 13);
            const float clump = fbm(uv.x * 24, uv.y * 24, 24, 3, 14);
            const glm::vec4 soil = glm::mix(rgb(0.13f, 0.10f, 0.07f), rgb(0.23f, 0.17f, 0.11f), 0.5f + 0.5f * dirt) *
                                   (0.9f + 0.2f * grain);
            const glm::vec4 mossColor = glm::mix(rgb(0.07f, 0.13f, 0.05f), rgb(0.16f, 0.24f, 0.09f), 0.5f + 0.5f * clump);
            set.color.at(x, y) = glm::mix(soil, mossColor, moss);
            set.height.at(x, y) = 0.25f + 0.15f * dirt + moss * (0.2f + 0.15f * clump) + 0.05f * grain;
            set.roughness.at(x, y) = glm::mix(0.95f, 0.85f, moss);
        }
    }

    // Pebbles, twigs and leaves draw from this one sequence in turn, so an added or removed draw
    // changes everything scattered after it.
    Rng rng(101);
    // Pebbles half sunk into the soil.
    for (int i = 0; i < 60; ++i) {
        const float cx = rng.range(0, s);
        const float cy = rng.range(0, s);
        const float r = rng.range(2.5f, 6.0f);
        const float tone = rng.range(0.22f, 0.34f);
        stamp(cx, cy, r + 1, 0, 0, kSize, kSize, [&](int x, int y, float dx, float dy) {
            // Scaling dy flattens the pebble: one with r = 5.2 reaches 5.2 texels sideways but
            // only 4 up and down.
            const float d = std::hypot(dx, dy * 1.3f) / r;
            if (d < 1.0f) {
                set.color.at(x, y) = rgb(tone, tone * 0.97f, tone * 0.92f);
                // The dome rises from 0.45 at the rim to 0.75 in the middle. Taking the maximum
                // keeps it from cutting a dent where the ground is already higher.
                set.height.at(x, y) = std::max(set.height.at(x, y), 0.45f + 0.3f * std::sqrt(1 - d * d));
                set.roughness.at(x, y) = 0.6f;
            }
        });
    }
    // Twigs.
    for (int i = 0; i < 30; ++i) {
        const glm::vec2 a(rng.range(0, s), rng.range(0, s));
        const float angle = rng.range(0, kTau);
        const float length = rng.range(20, 55);
        const glm::vec2 b = a + length * glm::vec2(std::cos(angle), std::sin(angle));
        const float width = rng.range(1.2f, 2.2f);
        const glm::vec2 mid = (a + b) * 0.5f;
        // The stamp is centred on the twig's middle, so half its length plus a margin for its
        // width, at most 2.2, reaches both ends.
        stamp(mid.x, mid.y, length * 0.5f + 3, 0, 0, kSize, kSize, [&](int x, int y, float dx, float dy) {
            float along = 0;
            const float d = segmentDistance(mid + glm::vec2(dx, dy), a, b, along);
            if (d < width) {
                set.color.at(x, y) = rgb(0.17f, 0.12f, 0.08f);
                set.height.at(x, y) = std::max(set.height.at(x, y), 0.6f + 0.2f * (1 - d / width));
                set.roughness.at(x, y) = 0.9f;
            }
        });
    }
    // Fallen leaves, the last ones on top.
    const std::array<glm::vec4, 5> leafColors = {rgb(0.34f, 0.16f, 0.06f), rgb(0.27f, 0.10f, 0.06f),
                                                 rgb(0.38f, 0.27f, 0.10f), rgb(0.22f, 0.15f, 0.08f),
                                                 rgb(0.30f, 0.20f, 0.09f)};
    for (int i = 0; i < 170; ++i) {
        const float cx = rng.range(0, s);
        const float cy = rng.range(0, s);
        const float angle = rng.range(0, kTau);
        const float length = rng.range(9, 20);
        const float width = length * rng.range(0.35f, 0.5f);
        const glm::vec4 base = leafColors[static_cast<std::size_t>(rng.below(5))] * rng.range(0.8f, 1.1f);
        const float lift = rng.range(0.0f, 0.2f);
        const glm::vec2 dir(std::cos(angle), std::sin(angle));
        stamp(cx, cy, length + 1, 0, 0, kSize, kSize, [&](int x, int y, float dx, float dy) {
            // Turns the offset into the leaf's own axes: a runs from -1 to 1 along its length, b
            // across it in units of its width.
            const float a = (dx * dir.x + dy * dir.y) / length;
            const float b = (-dx * dir.y + dy * dir.x) / width;
            // Must come before the power below, which has no real result for a negative base, and
            // it keeps edge above zero for the divisions that follow.
            if (std::abs(a) >= 1.0f) return;
            // The last factor makes the leaf lopsided: at a = -0.5 the half width is about 0.92,
            // at a = 0.5 about 0.72, so it narrows towards the a = 1 end.
            const float edge = std::pow(1.0f - a * a, 0.7f) * (1.0f - 0.25f * a);
            if (std::abs(b) >= edge) return;
            // The edges are given high to low, so the step runs backwards: 1 on the centre line, 0
            // from 0.12 outwards.
            const float vein = smoothstep(0.12f, 0.0f, std::abs(b));
            set.color.at(x, y) = base * (1.0f - 0.3f * vein) * (0.9f + 0.1f * (1 - std::abs(b) / edge));
            // Assigned without a maximum, unlike pebbles and twigs, so a leaf covers what lies
            // there even when that was higher: with no lift its middle is at 0.7, while a twig's
            // core reaches 0.8.
            set.height.at(x, y) = 0.65f + lift + 0.1f * (1.0f - std::abs(b) / edge) - 0.05f * vein;
            set.roughness.at(x, y) = 0.7f;
        });
    }
    occlusionFromHeight(set, 4, 3.0f);
    set.normalStrength = 6.0f;
    return set;
}

// Splits one image between two materials: bark fills the columns left of barkWidth and needles the
// rest. Each part is painted within its own columns, so neither spills into the other.
TextureSet paintTree()
{
    using atlas::kTreeBarkEnd;
    constexpr int kSize = 512;
    TextureSet set("tree", true, kSize);
    const int barkWidth = static_cast<int>(kSize * kTreeBarkEnd);

    // Bark: vertical plates split by furrows; tiles within its own half.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < barkWidth; ++x) {
            // u runs from 0 to 1 over the bark columns alone, not the whole image, so that the
            // patterns below close at the bark's own edges.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(barkWidth);
            const float v = uvOf(set.height, x, y).y;
            const float warp = fbm(u * 4, v * 4, 4, 3, 21);
            // Nine whole waves fit across the bark, so the left and right edges meet at the same
            // phase. A fractional count would leave a visible seam; the warp bends the furrows off
            // the vertical.
            const float plates = 0.5f + 0.5f * std::cos(kTau * (9.0f * u + 0.45f * warp));
            const float cracks = cellNoise(u * 6, v * 6, 6, 22).nearest;
            const float fine = fbm(u * 32, v * 32, 32, 3, 23);
            // The square root widens the plates and leaves narrow furrows: a wave value of 0.25
            // already gives 0.5. The second factor breaks the plates up where the cell distance is
            // small.
            const float plate = std::pow(plates, 0.5f) * smoothstep(0.05f, 0.25f, cracks + 0.15f * plates);
            const float lichen = smoothstep(0.35f, 0.55f, fbm(u * 8, v * 8, 8, 4, 24));
            glm::vec4 c = glm::mix(rgb(0.09f, 0.06f, 0.045f), rgb(0.30f, 0.20f, 0.13f), plate) * (0.9f + 0.15f * fine);
            // Scaling by plate keeps the lichen on the raised bark and out of the furrows.
            c = glm::mix(c, rgb(0.30f, 0.33f, 0.24f), lichen * 0.6f * plate);
            set.color.at(x, y) = c;
            set.height.at(x, y) = 0.2f + 0.6f * plate + 0.08f * fine;
            set.roughness.at(x, y) = 0.92f - 0.05f * plate;
        }
    }

    // Needles: layered short strokes over a dark green shade.
    for (int y = 0; y < kSize; ++y) {
        for (int x = barkWidth; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            const float shade = fbm(uv.x * 8, uv.y * 8, 8, 3, 25);
            set.color.at(x, y) = rgb(0.03f, 0.07f, 0.04f) * (0.8f + 0.3f * shade);
            // Lies below the weakest needle, whose height is at least 0.4 * 0.6 = 0.24, so a
            // stroke wins over bare shade.
            set.height.at(x, y) = 0.1f;
            set.roughness.at(x, y) = 0.7f;
        }
    }
    Rng rng(202);
    const float needleWidth = static_cast<float>(kSize - barkWidth);
    for (int i = 0; i < 2600; ++i) {
        const glm::vec2 a(barkWidth + rng.range(0, needleWidth), rng.range(0, kSize));
        // Mostly hanging down and outwards, as on a spruce bough.
        const float angle = kPi * 0.5f + rng.range(-0.9f, 0.9f);
        const float length = rng.range(9, 20);
        const glm::vec2 b = a + length * glm::vec2(std::cos(angle), std::sin(angle));
        const glm::vec4 tone = rgb(rng.range(0.05f, 0.12f), rng.range(0.15f, 0.27f), rng.range(0.06f, 0.12f));
        const float level = rng.range(0.4f, 1.0f);
        const glm::vec2 mid = (a + b) * 0.5f;
        stamp(mid.x, mid.y, length * 0.5f + 2, barkWidth, 0, kSize - barkWidth, kSize,
              [&](int x, int y, float dx, float dy) {
                  float along = 0;
                  const float d = segmentDistance(mid + glm::vec2(dx, dy), a, b, along);
                  // The half width tapers from 1.4 texels at a to 0.7 at b, the needle's tip.
                  const float w = 1.4f * (1.0f - 0.5f * along);
                  if (d < w) {
                      const float hgt = level * (0.6f + 0.4f * (1 - d / w));
                      // The height field serves as a depth test: the higher needle stays on top
                      // whatever the drawing order, unlike the leaves in paintGround.
                      if (hgt > set.height.at(x, y)) {
                          set.height.at(x, y) = hgt;
                          set.color.at(x, y) = tone * (0.75f + 0.45f * along) * (0.8f + 0.3f * level);
                          set.roughness.at(x, y) = 0.6f;
                      }
                  }
              });
    }
    occlusionFromHeight(set, 3, 2.5f);
    set.normalStrength = 0.8f;
    // writeTextureSet passes this to normalMap, since the bark repeats sideways after barkWidth
    // columns and not after the full image.
    set.tileWidth = barkWidth;
    return set;
}

TextureSet paintRock()
{
    constexpr int kSize = 256;
    TextureSet set("rock", true, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            const float broad = fbm(uv.x * 3, uv.y * 3, 3, 5, 31);
            // Warped cells give irregular fractures; a mask leaves most of them closed.
            const float wx = fbm(uv.x * 4, uv.y * 4, 4, 3, 35);
            const float wy = fbm(uv.x * 4 + 17.0f, uv.y * 4, 4, 3, 36);
            // The cell borders are bent by noise of the same scale as the cells, so the fractures
            // turn irregular while the pattern still repeats with uv.
            const CellDistances cells = cellNoise(uv.x * 4 + 0.6f * wx, uv.y * 4 + 0.6f * wy, 4, 32);
            const float open = smoothstep(-0.1f, 0.25f, fbm(uv.x * 5, uv.y * 5, 5, 3, 37));
            // crack is 1 on whole stone and 0 in an open fracture. The two cell distances are
            // equal on a border; a difference of 0.025 gives 0.5 where open is 1, but stays at 1
            // where open is 0.
            const float crack = 1.0f - (1.0f - smoothstep(0.0f, 0.05f, cells.second - cells.nearest)) * open;
            const float speck = fbm(uv.x * 48, uv.y * 48, 48, 2, 33);
            const float lichen = smoothstep(0.3f, 0.5f, fbm(uv.x * 6, uv.y * 6, 6, 4, 34));
            // Gives the stones slightly different tones: an id of 250 leaves 50, so tint is 0.25
            // and the colour below gains 0.03 in brightness.
            const float tint = static_cast<float>(cells.cellId % 100u) / 100.0f * 0.5f;
            glm::vec4 c = glm::mix(rgb(0.26f, 0.26f, 0.25f), rgb(0.44f, 0.43f, 0.41f), 0.5f + 0.5f * broad);
            c *= 0.92f + 0.12f * tint + 0.12f * speck;
            c = glm::mix(c, rgb(0.36f, 0.40f, 0.26f), lichen * 0.55f);
            c = glm::mix(rgb(0.08f, 0.08f, 0.08f), c, 0.35f + 0.65f * crack);
            set.color.at(x, y) = c;
            set.height.at(x, y) = 0.4f + 0.3f * broad + 0.05f * speck - 0.25f * (1 - crack) + 0.05f * lichen;
            set.roughness.at(x, y) = std::clamp(0.78f + 0.1f * speck + 0.1f * lichen, 0.0f, 1.0f);
        }
    }
    occlusionFromHeight(set, 3, 3.0f);
    set.normalStrength = 4.0f;
    return set;
}

TextureSet paintGrail()
{
    using namespace atlas;
    constexpr int kSize = 256;
    constexpr int kGems = 8;
    TextureSet set("grail", true, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            const float wear = fbm(uv.x * 8, uv.y * 8, 8, 4, 41);
            glm::vec4 c = glm::mix(rgb(0.70f, 0.50f, 0.17f), rgb(0.95f, 0.76f, 0.34f), 0.5f + 0.5f * wear);
            float h = 0.5f;
            float rough = 0.25f + 0.1f * wear;
            float metal = 1.0f;
            // Engraved rings at the foot's edge and around the cup.
            for (float ring : {0.09f, 0.26f, 0.66f, 0.78f}) {
                // The groove is deepest on the ring and gone 0.008 away, which is about two texels
                // to each side in this 256 image.
                const float line = smoothstep(0.008f, 0.0f, std::abs(uv.y - ring));
                h -= 0.3f * line;
            }
            // A vine scroll between the cup's rings.
            if (uv.y > 0.67f && uv.y < 0.77f) {
                const float t = (uv.y - 0.67f) / 0.10f;
                // Ten whole waves go round the cup, so the vine joins up where u wraps. It swings
                // between 0.15 and 0.85 of the band and stays clear of both rings.
                const float vine = std::abs(t - 0.5f - 0.35f * std::sin(kTau * 10.0f * uv.x));
                h += 0.25f * smoothstep(0.09f, 0.0f, vine);
            }
            // Rubies set in the knot, one per eighth of the turn.
            if (uv.y > kGrailGemBandLow && uv.y < kGrailGemBandHigh) {
                const float bandMid = (kGrailGemBandLow + kGrailGemBandHigh) * 0.5f;
                // Runs from -0.5 to 0.5 across one eighth of the turn with 0 at the gem's centre;
                // the first gem sits at u = 1/16.
                const float cellU = uv.x * kGems - std::floor(uv.x * kGems) - 0.5f;
                // One u step spans the knot's circumference (about 0.7), one v step the profile.
                const float d = std::hypot(cellU / kGems * 0.7f, (uv.y - bandMid) * 0.45f) / 0.018f;
                if (d < 1.0f) {
                    // Squaring keeps the bright red near the middle: halfway out, at d = 0.5, it
                    // is down to a quarter.
                    c = glm::mix(rgb(0.55f, 0.02f, 0.05f), rgb(0.95f, 0.25f, 0.3f), std::pow(1.0f - d, 2.0f));
                    h = 0.7f + 0.3f * std::sqrt(1 - d * d);
                    rough = 0.12f;
                    metal = 0.0f;
                } else if (d < 1.3f) {
                    h = 0.75f; // the setting
                }
            }
            set.color.at(x, y) = c;
            set.height.at(x, y) = h;
            set.roughness.at(x, y) = rough;
            set.metallic.at(x, y) = metal;
        }
    }
    occlusionFromHeight(set, 2, 2.0f);
    set.normalStrength = 3.0f;
    return set;
}

// Divides the image into three materials: panel leather on the left, and on the right strap
// leather above brass fittings. The set is not pbr, so shine goes into the specular field, where
// larger means glossier, the reverse of roughness.
TextureSet paintBackpack()
{
    using namespace atlas;
    constexpr int kSize = 512;
    TextureSet set("backpack", false, kSize);
    const int leatherEnd = static_cast<int>(kSize * kBackpackLeatherEnd);
    // kBackpackBrassTop is measured in v from the bottom, so it is flipped into a row: a value of
    // 0.25 would start the brass at row 384.
    const int brassStart = static_cast<int>(kSize * (1.0f - kBackpackBrassTop)); // image rows run downwards
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            const float grain = cellNoise(uv.x * 40, uv.y * 40, 40, 51).nearest;
            const float wear = fbm(uv.x * 5, uv.y * 5, 5, 5, 52);
            const float fine = fbm(uv.x * 64, uv.y * 64, 64, 2, 53);
            glm::vec4 c;
            float h;
            float shine;
            if (x < leatherEnd) {
                // Worn brown leather: scuffed lighter on the raised parts, darker in stains.
                const float scuff = smoothstep(0.15f, 0.55f, wear);
                const float stain = smoothstep(-0.25f, -0.5f, wear);
                c = glm::mix(rgb(0.30f, 0.17f, 0.09f), rgb(0.47f, 0.32f, 0.19f), scuff) * (1.0f - 0.35f * stain);
                c *= 0.9f + 0.15f * fine;
                h = 0.5f + 0.15f * grain + 0.1f * wear;
                shine = 0.22f + 0.1f * (1.0f - scuff) - 0.1f * stain;
                // Stitching inset from every panel edge.
                const float ex = std::min(x, leatherEnd - 1 - x);
                const float ey = std::min(y, kSize - 1 - y);
                const float edge = std::min(ex, ey);
                // Takes the texels 10, 11 and 12 in from the nearest panel edge, a seam three
                // texels wide.
                if (edge > 9 && edge < 13) {
                    // Measures along whichever edge is nearer, so the dashes follow the seam: y
                    // beside the left and right edges, x beside the top and bottom.
                    const float along = ex < ey ? static_cast<float>(y) : static_cast<float>(x);
                    // Each 12 texels hold a raised stitch of 7 and a gap of 5, and the gap is
                    // pressed into the leather.
                    if (std::fmod(along, 12.0f) < 7.0f) {
                        c = rgb(0.62f, 0.52f, 0.36f);
                        h = 0.75f;
                        shine = 0.15f;
                    } else {
                        h -= 0.12f;
                    }
                }
                if (edge < 5) {
                    c *= 0.7f; // darkened, rolled panel edges
                }
            } else if (y < brassStart) {
                // Strap leather: darker, with a stitch line down each side.
                c = rgb(0.19f, 0.11f, 0.06f) * (0.9f + 0.2f * fine + 0.15f * wear);
                h = 0.5f + 0.1f * grain;
                shine = 0.3f;
                const int across = x - leatherEnd;
                const int width = kSize - leatherEnd;
                if ((across > 12 && across < 16) || (across > width - 16 && across < width - 12)) {
                    if (y % 12 < 7) {
                        c = rgb(0.55f, 0.46f, 0.32f);
                        h = 0.7f;
                    }
                }
            } else {
                // Brass fittings, scratched.
                const float scratch = smoothstep(0.92f, 1.0f, std::abs(std::sin(uv.x * 300.0f + uv.y * 40.0f + 6.0f * wear)));
                c = glm::mix(rgb(0.55f, 0.43f, 0.20f), rgb(0.78f, 0.64f, 0.33f), 0.5f + 0.5f * wear + 0.3f * scratch);
                h = 0.6f + 0.05f * wear;
                shine = 0.85f;
            }
            set.color.at(x, y) = c;
            set.height.at(x, y) = h;
            set.specular.at(x, y) = shine;
        }
    }
    occlusionFromHeight(set, 3, 2.0f);
    set.normalStrength = 4.0f;
    return set;
}

TextureSet paintGhost()
{
    using namespace atlas;
    constexpr int kSize = 256;
    TextureSet set("ghost", false, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 uv = uvOf(set.height, x, y);
            // Light sheet: soft vertical folds, bluer and fainter towards the hem.
            const float folds = fbm(uv.x * 12, uv.y * 2, 12, 3, 61) * 0.5f + fbm(uv.x * 6, uv.y * 6, 6, 3, 62) * 0.5f;
            const float fade = smoothstep(0.0f, 0.7f, uv.y);
            glm::vec4 c = glm::mix(rgb(0.66f, 0.76f, 0.92f), rgb(0.90f, 0.94f, 1.0f), fade) * (0.94f + 0.08f * folds);
            float h = 0.5f + 0.25f * folds;
            float shine = 0.45f;

            // The face: two eyes and a round mouth, dark hollows with a cold glow in them. One
            // unit of u spans the head's 2.9 unit circumference and one unit of v the 2.8 unit height.
            const float du = (uv.x - kGhostFaceU) * 2.9f;
            // Works on c, h and shine by reference, so the calls have to come after the sheet's
            // values are set and before they are stored.
            const auto hollow = [&](float cu, float cv, float rx, float ry) {
                // d is 1 on the ellipse with half axes rx and ry, in the head's units; the soft
                // rim reaches out to 1.35.
                const float d = std::hypot((du - cu) / rx, ((uv.y - cv) * 2.8f) / ry);
                if (d < 1.35f) {
                    const float rim = smoothstep(1.35f, 1.0f, d);
                    const float glow = smoothstep(1.0f, 0.25f, d);
                    const glm::vec4 inner = glm::mix(rgb(0.10f, 0.16f, 0.30f), rgb(0.75f, 1.0f, 0.97f), glow);
                    c = glm::mix(c, inner, rim);
                    // The dent is deepest at d = 1, where rim is 1 and glow is 0. Towards the
                    // middle the glow cancels it, so the centre lies level with the sheet.
                    h -= 0.35f * rim * (1.0f - glow);
                    shine = glm::mix(shine, 0.8f, rim);
                }
            };
            // The eyes sit 0.19 to either side of the face's middle. Their rims reach 0.09 * 1.35,
            // about 0.12, so they do not run into each other.
            hollow(-0.19f, kGhostEyeV, 0.09f, 0.14f);
            hollow(0.19f, kGhostEyeV, 0.09f, 0.14f);
            hollow(0.0f, kGhostMouthV, 0.13f, 0.1f);
            set.color.at(x, y) = c;
            set.height.at(x, y) = h;
            set.specular.at(x, y) = shine;
        }
    }
    occlusionFromHeight(set, 3, 1.5f);
    set.normalStrength = 3.0f;
    return set;
}

// Saves the maps of one set and records them in `written` under the same relative name, such as
// textures/rock_ao.png, replacing an entry that is already there.
void writeTextureSet(const TextureSet& set, const std::filesystem::path& assets, ImageSet& written)
{
    const auto save = [&](const std::string& suffix, Image image) {
        const std::string name = "textures/" + set.prefix + "_" + suffix + ".png";
        writePng(image, assets / name);
        // The image is moved away here, so the PNG has to be written first.
        written[name] = std::move(image);
    };
    if (set.pbr) {
        save("albedo", toImage(set.color, 3));
        save("ao", toImage(set.ao));
        save("metallic", toImage(set.metallic));
        save("roughness", toImage(set.roughness));
    } else {
        save("diffuse", toImage(set.color, 3));
        save("specular", toImage(set.specular));
        // The Phong shaders scale the diffuse colour by this map's rgb, so it carries the
        // occlusion as a grey colour.
        ColorField ambient(set.ao.width, set.ao.height);
        for (std::size_t i = 0; i < ambient.values.size(); ++i) {
            ambient.values[i] = glm::vec4(glm::vec3(set.ao.values[i]), 1.0f);
        }
        save("ambient", toImage(ambient, 3));
    }
    // The strength is stated for a map 64 texels wide. A larger map spreads the same slope over
    // more texels, so each step is smaller and the factor makes up for it: 6 at 512 texels becomes
    // 48.
    save("normal", normalMap(set.height, set.normalStrength * static_cast<float>(set.height.width) / 64.0f, set.tileWidth));
}

} // namespace assetgen
