#include "scene/MipChain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

const std::array<float, 256>& srgbToLinear()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const double s = c / 255.0;
            t[static_cast<std::size_t>(c)] =
                static_cast<float>(s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// The exact encoding of one linear value: what every level's texel must equal.
unsigned char encodeSrgb(float linear)
{
    const double l = std::fmin(std::fmax(static_cast<double>(linear), 0.0), 1.0);
    const double s = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
    return static_cast<unsigned char>(std::lround(s * 255.0));
}

// thresholds[k - 1]: the smallest float that encodes to k or more. The encoding only grows
// with its input, so the thresholds at or below a value count its code exactly as encodeSrgb
// gives it, without the pow per texel that was most of an sRGB texture's upload.
const std::array<float, 255>& srgbThresholds()
{
    static const std::array<float, 255> thresholds = [] {
        std::array<float, 255> t{};
        for (int k = 1; k <= 255; ++k) {
            // Non-negative floats order as their bit patterns do.
            std::uint32_t low = 0;                                   // encodes below k
            std::uint32_t high = std::bit_cast<std::uint32_t>(1.0f); // encodes to 255
            while (high - low > 1) {
                const std::uint32_t mid = low + (high - low) / 2;
                if (encodeSrgb(std::bit_cast<float>(mid)) >= k)
                    high = mid;
                else
                    low = mid;
            }
            t[static_cast<std::size_t>(k - 1)] = std::bit_cast<float>(high);
        }
        return t;
    }();
    return thresholds;
}

// The code at the start of each of Buckets equal steps of [0, 1]. Codes lie at least 0.0003
// apart in linear light, far wider than a step, so a value is its bucket's code or the next.
constexpr int Buckets = 1 << 16;

const std::vector<unsigned char>& bucketCodes()
{
    static const std::vector<unsigned char> codes = [] {
        const auto& thresholds = srgbThresholds();
        std::vector<unsigned char> c(Buckets + 1);
        for (int b = 0; b <= Buckets; ++b) {
            const float start = static_cast<float>(b) / static_cast<float>(Buckets);
            c[static_cast<std::size_t>(b)] = static_cast<unsigned char>(
                std::upper_bound(thresholds.begin(), thresholds.end(), start) - thresholds.begin());
        }
        return c;
    }();
    return codes;
}

} // namespace

unsigned char linearToSrgb(float linear)
{
    if (!(linear > 0.0f)) return 0; // NaN and negatives encode as black, as the clamp does
    if (linear >= 1.0f) return 255;
    const auto bucket = static_cast<std::size_t>(linear * static_cast<float>(Buckets));
    const unsigned char code = bucketCodes()[bucket];
    return code < 255 && linear >= srgbThresholds()[code] ? static_cast<unsigned char>(code + 1) : code;
}

unsigned char linearToSrgbByFormula(float linear) { return encodeSrgb(linear); }

namespace {

DecodedImage halve(const DecodedImage& above, bool srgb)
{
    DecodedImage level;
    level.width = above.width > 1 ? above.width / 2 : 1;
    level.height = above.height > 1 ? above.height / 2 : 1;
    level.channels = above.channels;
    const auto channels = static_cast<std::size_t>(above.channels);
    level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * channels);
    const auto& decode = srgbToLinear();
    // A side already 1 texel long averages that texel with itself.
    const int dx = above.width > 1 ? 1 : 0;
    const int dy = above.height > 1 ? 1 : 0;
    const auto texel = [&](int x, int y, std::size_t c) {
        return above.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(above.width)
                             + static_cast<std::size_t>(x)) * channels + c];
    };
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            for (std::size_t c = 0; c < channels; ++c) {
                const int x0 = 2 * x;
                const int y0 = 2 * y;
                const unsigned char four[4] = {texel(x0, y0, c), texel(x0 + dx, y0, c), texel(x0, y0 + dy, c),
                                               texel(x0 + dx, y0 + dy, c)};
                unsigned char out = 0;
                if (srgb && c < 3) {
                    const float sum = decode[four[0]] + decode[four[1]] + decode[four[2]] + decode[four[3]];
                    out = linearToSrgb(sum * 0.25f);
                } else {
                    const float mean = (four[0] + four[1] + four[2] + four[3]) * 0.25f;
                    out = static_cast<unsigned char>(std::lround(mean));
                }
                level.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width)
                              + static_cast<std::size_t>(x)) * channels + c] = out;
            }
    return level;
}

} // namespace

std::vector<DecodedImage> boxFilteredMipChain(const DecodedImage& base, bool srgb)
{
    std::vector<DecodedImage> chain;
    if (!isPowerOfTwo(base.width) || !isPowerOfTwo(base.height) || base.channels < 1 || base.channels > 4
        || base.pixels.size() != static_cast<std::size_t>(base.width) * static_cast<std::size_t>(base.height)
                                     * static_cast<std::size_t>(base.channels))
        return chain;
    const DecodedImage* above = &base;
    while (above->width > 1 || above->height > 1) {
        chain.push_back(halve(*above, srgb));
        above = &chain.back();
    }
    return chain;
}
