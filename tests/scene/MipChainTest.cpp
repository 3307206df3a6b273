// The CPU mip chain: 2 x 2 box averages, sRGB colour averaged as light (alpha and linear maps
// as numbers), down to 1 x 1; sizes it cannot halve exactly are left to the driver.
#include "scene/MipChain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct MipCase {
    std::string name;
    DecodedImage base;
    bool srgb;
    std::vector<std::pair<int, int>> sizes; // of levels 1, 2, ...
    std::vector<unsigned char> lastLevel;
};

void PrintTo(const MipCase& c, std::ostream* os) { *os << c.name; }

DecodedImage image(int width, int height, int channels, std::vector<unsigned char> pixels)
{
    return DecodedImage{width, height, channels, std::move(pixels)};
}

class MipChain : public testing::TestWithParam<MipCase> {};

TEST_P(MipChain, AveragesEachLevelFromTheOneAbove)
{
    const MipCase& c = GetParam();
    const std::vector<DecodedImage> chain = boxFilteredMipChain(c.base, c.srgb);
    ASSERT_EQ(chain.size(), c.sizes.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].width, c.sizes[i].first) << "level " << i + 1;
        EXPECT_EQ(chain[i].height, c.sizes[i].second) << "level " << i + 1;
        EXPECT_EQ(chain[i].channels, c.base.channels);
    }
    if (!chain.empty()) {
        EXPECT_EQ(chain.back().pixels, c.lastLevel);
    }
}

const MipCase mipCases[] = {
    // 191.25 rounds to 191.
    {"grey_square", image(2, 2, 1, {0, 255, 255, 255}), false, {{1, 1}}, {191}},
    // Black and white average to half the light: 188 in sRGB, not 128; the alpha is 127.5 -> 128.
    {"srgb_colour_linear_alpha", image(2, 1, 4, {0, 0, 0, 0, 255, 255, 255, 255}), true, {{1, 1}}, {188, 188, 188, 128}},
    {"linear_colour", image(2, 1, 3, {0, 0, 0, 255, 255, 255}), false, {{1, 1}}, {128, 128, 128}},
    // A 4 x 1 strip halves along its length only; the four texels end as their mean.
    {"strip", image(4, 1, 1, {0, 100, 200, 100}), false, {{2, 1}, {1, 1}}, {100}},
    {"tall_rg", image(1, 4, 2, {10, 0, 20, 0, 30, 0, 40, 255}), false, {{1, 2}, {1, 1}}, {25, 64}},
    {"not_a_power_of_two", image(3, 3, 1, std::vector<unsigned char>(9, 7)), false, {}, {}},
    {"pixels_missing", image(2, 2, 3, {1, 2, 3}), false, {}, {}},
    {"five_channels", image(1, 1, 5, {1, 2, 3, 4, 5}), false, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MipChain, testing::ValuesIn(mipCases),
                         [](const auto& info) { return info.param.name; });

TEST(MipChainSizes, GoesDownToOneTexel)
{
    const DecodedImage big = image(64, 16, 3, std::vector<unsigned char>(64 * 16 * 3, 90));
    const std::vector<DecodedImage> chain = boxFilteredMipChain(big, true);
    ASSERT_EQ(chain.size(), 6u); // 32x8, 16x4, 8x2, 4x1, 2x1, 1x1
    EXPECT_EQ(chain[3].width, 4);
    EXPECT_EQ(chain[3].height, 1);
    EXPECT_EQ(chain.back().pixels, (std::vector<unsigned char>{90, 90, 90})) << "a flat colour stays the same";
}


// The table-driven encoding must give the formula's code for every value: checked on both
// sides of each code's threshold, on a dense sweep, and on values outside [0, 1].
TEST(SrgbEncoding, TableGivesTheFormulasCodeEverywhere)
{
    int mismatches = 0;
    const auto check = [&](float linear) {
        if (linearToSrgb(linear) != linearToSrgbByFormula(linear) && ++mismatches <= 5)
            ADD_FAILURE() << "at " << linear << ": table " << int(linearToSrgb(linear)) << ", formula "
                          << int(linearToSrgbByFormula(linear));
    };
    for (std::uint32_t bits = 0; bits <= std::bit_cast<std::uint32_t>(1.0f); bits += 997)
        check(std::bit_cast<float>(bits)); // every magnitude, denormals included
    for (int i = 0; i <= 1 << 20; ++i)
        check(static_cast<float>(i) / static_cast<float>(1 << 20));
    // Each code's first value and the float just below it.
    for (int k = 1; k <= 255; ++k) {
        float low = 0.0f, high = 1.0f;
        while (std::nextafter(low, 1.0f) < high) {
            const float mid = std::bit_cast<float>((std::bit_cast<std::uint32_t>(low) + std::bit_cast<std::uint32_t>(high)) / 2);
            (linearToSrgbByFormula(mid) >= k ? high : low) = mid;
        }
        check(low);
        check(high);
        EXPECT_EQ(linearToSrgb(high), k);
    }
    EXPECT_EQ(linearToSrgb(-0.5f), 0);
    EXPECT_EQ(linearToSrgb(std::nanf("")), 0);
    EXPECT_EQ(linearToSrgb(2.0f), 255);
    EXPECT_EQ(linearToSrgb(1.0f), 255);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
