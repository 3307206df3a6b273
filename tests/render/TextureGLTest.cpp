// Images to GL textures on a real driver: the format per channel count and colour space,
// rows of any length, and the failure path.
#include "render/GpuTexture.h"
#include "render/TextureCache.h"
#include "scene/Image.h"
#include "support/GlContext.h"
#include "support/SceneAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct FormatCase {
    const char* name;
    int channels;
    bool srgb;
    // GL expects rows to start on 4-byte boundaries by default. Only the width 5 cases break that,
    // with rows of 5 bytes in grey and 15 in RGB; widths 3 and 4 here give 8, 12 or 16 bytes, or 4
    // in grey.
    int width;
    // Three channels are stored as four, and the sRGB flag matters only from three channels up:
    // grey stays GL_R8 with it.
    GLint internalFormat;
};

const FormatCase formatCases[] = {
    {"grey", 1, false, 4, GL_R8},
    {"greyNeverSrgb", 1, true, 4, GL_R8},
    {"greyAlpha", 2, false, 4, GL_RG8},
    {"greyOddWidth", 1, false, 5, GL_R8},
    {"rgb", 3, false, 4, GL_RGBA8},
    {"rgbSrgb", 3, true, 4, GL_SRGB8_ALPHA8},
    {"rgbOddWidth", 3, false, 5, GL_RGBA8},
    {"rgbaSrgb", 4, true, 3, GL_SRGB8_ALPHA8},
    {"rgba", 4, false, 3, GL_RGBA8},
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class TextureFormats : public testgl::GlTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormats, UploadsEveryRowIntact) {
    const FormatCase& c = GetParam();
    scenetest::enterAssetDir();
    // A file of its own for each case, so the decode cache cannot serve the picture of another.
    const std::string file = std::string("format_") + c.name + ".png";
    scenetest::writePng("assets/textures/" + file, c.width, 3, c.channels);
    const auto image = decodeImageCached("assets/textures/" + file);
    ASSERT_NE(image, nullptr);
    // Stops here on a mismatch, since the channel count later picks the read-back layout.
    ASSERT_EQ(image->channels, c.channels);

    // Returns the GL name as an int, or -1 on failure. The name belongs to the caller, which is
    // why the test deletes it at the end.
    const int name = loadTexture(file.c_str(), "assets/textures", c.srgb);
    ASSERT_GT(name, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    GLint internalFormat = 0, width = 0, minFilter = 0, wrap = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(internalFormat, c.internalFormat);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_REPEAT);
    GLint swizzle[4] = {};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Grey with alpha keeps its alpha in the second channel, so it comes from green; plain grey
    // has none and takes the constant one.
    const GLint alpha = c.channels == 2 ? GL_GREEN : c.channels == 1 ? GL_ONE : GL_ALPHA;
    if (c.channels <= 2)
        EXPECT_THAT(swizzle, ::testing::ElementsAre(GL_RED, GL_RED, GL_RED, alpha)) << "grey samples as grey";
    else
        EXPECT_THAT(swizzle, ::testing::ElementsAre(GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA));

    // Read level 0 back tightly packed in the image's own layout: a skewed row shows up as
    // different bytes, and colour images sample opaque.
    const GLenum layout[] = {0, GL_RED, GL_RG, GL_RGB, GL_RGBA};
    // Sized for unpadded rows, so the pack alignment must be 1 before the read: with 4, a 15-byte
    // RGB row would advance 16 bytes and the last row would run past the end.
    std::vector<unsigned char> back(image->pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, layout[c.channels], GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, image->pixels);
    if (c.channels == 3) {
        // Four bytes per texel over three rows, with alpha at bytes 3, 7, 11 and so on.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(c.width) * 3 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (std::size_t i = 3; i < rgba.size(); i += 4) EXPECT_EQ(rgba[i], 255) << "texel " << i / 4;
    }
    GLint levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    // Each level halves and rounds down. Width 4 gives 4 x 3, 2 x 1, 1 x 1; width 5 gives 5 x 3, 2
    // x 1, 1 x 1; width 3 gives 3 x 3, 1 x 1. A count above 0 also shows that the storage is
    // immutable.
    EXPECT_EQ(levels, c.width >= 4 ? 3 : 2) << "every level down to 1 x 1";

    GLint unpack = 0;
    // This setting belongs to the context, not the texture, so a changed value would leak into
    // every later upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    EXPECT_EQ(unpack, 4) << "the unpack alignment is put back";
    GLuint owned = static_cast<GLuint>(name);
    glDeleteTextures(1, &owned);
}

INSTANTIATE_TEST_SUITE_P(Channels, TextureFormats, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TextureFailures : public testgl::GlTest {
protected:
    TextureCache cache;
};

// Reported once, with the reason, however often it is asked for.
TEST_F(TextureFailures, MissingImageIsReportedByItsNameAndMakesNoTexture) {
    scenetest::enterAssetDir();
    // Decode results, failures included, outlast a test. Emptying them makes the next call the
    // first request for this file, so its one message falls inside the capture.
    clearImageCache();
    GLuint before = 0;
    // A probe: with names handed out in sequence, the next one is before + 1 unless something took
    // a name in between. It is kept until the end, as a freed name could be handed out again.
    glGenTextures(1, &before);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadTexture("nowhere.png", "assets/textures", true), -1);
    EXPECT_EQ(cache.acquire("nowhere.png", "assets/textures", false), nullptr);
    // Two requests through different functions and with different sRGB flags give one line.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Texture failed to load at path: nowhere.png: No such file or directory\n");
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(after, before + 1) << "no texture name was spent on the failed image";
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
}

// Three grey maps in one RGB texture: each image's first channel in its own channel, at the
// first image's size (another size sampled at the nearest texel), a missing one left black.
TEST_F(TextureFailures, PackedChannelsHoldEachImagesFirstChannel) {
    scenetest::enterAssetDir();
    ::testing::internal::CaptureStdout();
    // bark_spec: 4 x 4 grey; bark: 5 x 3 RGB; nowhere: missing.
    auto packed = cache.acquireChannelPacked({"bark_spec.png", "nowhere.png", "bark.png"}, "assets/textures");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the single maps report their own failures";
    ASSERT_NE(packed, nullptr);
    // The same list of names yields the same object while packed keeps it alive.
    EXPECT_EQ(packed, cache.acquireChannelPacked({"bark_spec.png", "nowhere.png", "bark.png"}, "assets/textures"));
    EXPECT_NE(packed, cache.acquireChannelPacked({"bark_spec.png", "", "bark.png"}, "assets/textures"))
        << "another set of names is another texture";

    glBindTexture(GL_TEXTURE_2D, packed->id());
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The buffer below holds exactly 4 x 4 x 3 = 48 bytes, so any larger size must stop the test
    // before the read.
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 4);
    std::vector<unsigned char> texels(4 * 4 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The fixture images hold 40 x + 70 y + 25 c (mod 256) at texel (x, y), channel c.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const unsigned char* texel = &texels[static_cast<std::size_t>(y * 4 + x) * 3];
            // The cast wraps as the fixture does: at (3, 3) the sum 120 + 210 = 330 becomes 74.
            EXPECT_EQ(texel[0], static_cast<unsigned char>(40 * x + 70 * y)) << x << "," << y;
            EXPECT_EQ(texel[1], 0) << x << "," << y;
            // Integer division maps x 0 to 3 onto columns 0, 1, 2, 3 of 5, and y 0 to 3 onto rows
            // 0, 0, 1, 2 of 3. Row 0 is used twice and column 4 never.
            const int barkX = x * 5 / 4, barkY = y * 3 / 4;
            EXPECT_EQ(texel[2], static_cast<unsigned char>(40 * barkX + 70 * barkY)) << x << "," << y;
        }

    EXPECT_EQ(cache.acquireChannelPacked({"", "nowhere.png", ""}, "assets/textures"), nullptr);
}

TEST_F(TextureFailures, SharedTexturesLiveAsLongAsTheirLastUser) {
    scenetest::enterAssetDir();
    auto first = cache.acquire("bark.png", "assets/textures", true);
    auto second = cache.acquire("bark.png", "assets/textures", true);
    auto linear = cache.acquire("bark.png", "assets/textures", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first->id(), linear->id()) << "sRGB and linear uses are separate textures";
    const GLuint id = first->id();
    // The other owner keeps the texture. Once that goes too, the texture is deleted although the
    // cache still exists, so the cache holds no share of its own.
    first.reset();
    EXPECT_TRUE(glIsTexture(id));
    second.reset();
    EXPECT_FALSE(glIsTexture(id));
}

} // namespace
