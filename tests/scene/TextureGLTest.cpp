// Images to GL textures on a real driver: the format per channel count and colour space,
// rows of any length, and the failure path.
#include "SceneAssetsFixture.h"

#include "scene/Texture.h"
#include "support/GlContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One image to upload: the test writes it as a PNG three rows high, and internalFormat is what the
// driver must then report for level 0.
struct FormatCase {
    const char* name;
    int channels;
    bool srgb;
    int width;
    GLint internalFormat;
};

// Rows are width times channels bytes. Only rgbOddWidth has a length that is not a multiple of
// four: 5 * 3 = 15 bytes, where GL's default unpack alignment of 4 would step 16 and skew each
// following row. greyNeverSrgb asks for sRGB and still expects GL_RED.
const FormatCase formatCases[] = {
    {"grey", 1, false, 4, GL_RED},
    {"greyNeverSrgb", 1, true, 4, GL_RED},
    {"greyAlpha", 2, false, 4, GL_RG8},
    {"rgb", 3, false, 4, GL_RGB},
    {"rgbSrgb", 3, true, 4, GL_SRGB},
    {"rgbOddWidth", 3, false, 5, GL_RGB},
    {"rgbaSrgb", 4, true, 3, GL_SRGB_ALPHA},
    {"rgba", 4, false, 3, GL_RGBA},
};

class TextureFormats : public testgl::GlTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormats, UploadsEveryRowIntact) {
    const FormatCase& c = GetParam();
    scenetest::enterAssetDir();
    const std::string file = std::string("format_") + c.name + ".png";
    scenetest::writePng("assets/textures/" + file, c.width, 3, c.channels);
    const auto image = decodeImageCached("assets/textures/" + file);
    ASSERT_NE(image, nullptr);
    // The expected format and swizzle both follow from the channel count, so a decoder that
    // widened the image would make the later checks meaningless.
    ASSERT_EQ(image->channels, c.channels);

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
    // Grey images repeat red in all three colours. With two channels the alpha sits in green, so
    // greyAlpha expects RED, RED, RED, GREEN; with one there is no alpha to read, and GL_ONE makes
    // it opaque.
    const GLint alpha = c.channels == 2 ? GL_GREEN : c.channels == 1 ? GL_ONE : GL_ALPHA;
    if (c.channels <= 2)
        EXPECT_THAT(swizzle, ::testing::ElementsAre(GL_RED, GL_RED, GL_RED, alpha)) << "grey samples as grey";
    else
        EXPECT_THAT(swizzle, ::testing::ElementsAre(GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA));

    // Read level 0 back tightly packed: a skewed row shows up as different bytes.
    const TextureFormat format = textureFormatFor(c.channels, c.srgb);
    std::vector<unsigned char> back(image->pixels.size());
    // The default pack alignment of 4 would pad rows on the way out too: the 5 by 3 RGB image
    // holds 45 bytes, but padded rows would reach byte 47, past the end of back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format.pixelFormat, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, image->pixels);

    // Unpack alignment belongs to the context that all tests share, so a value left behind would
    // change how later uploads read their rows.
    GLint unpack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    EXPECT_EQ(unpack, 4) << "the unpack alignment is put back";
    GLuint owned = static_cast<GLuint>(name);
    glDeleteTextures(1, &owned);
}

INSTANTIATE_TEST_SUITE_P(Channels, TextureFormats, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TextureFailures : public testgl::GlTest {};

// The two texture names generated around the failed loads act as a counter: they are neighbours
// only if neither call kept a name in between. This counts on the driver handing out names in
// sequence.
TEST_F(TextureFailures, MissingImageIsReportedByItsNameAndMakesNoTexture) {
    scenetest::enterAssetDir();
    GLuint before = 0;
    glGenTextures(1, &before);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadTexture("nowhere.png", "assets/textures", true), -1);
    EXPECT_EQ(acquireSharedTexture("nowhere.png", "assets/textures", false), nullptr);
    // One line per call, so a second failure on the same image is reported again.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Texture failed to load at path: nowhere.png\nTexture failed to load at path: nowhere.png\n");
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(after, before + 1) << "no texture name was spent on the failed image";
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
}

TEST_F(TextureFailures, SharedTexturesLiveAsLongAsTheirLastUser) {
    scenetest::enterAssetDir();
    auto first = acquireSharedTexture("bark.png", "assets/textures", true);
    auto second = acquireSharedTexture("bark.png", "assets/textures", true);
    auto linear = acquireSharedTexture("bark.png", "assets/textures", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first->id(), linear->id()) << "sRGB and linear uses are separate textures";
    // Copied out because first no longer points at anything once it is reset.
    const GLuint id = first->id();
    first.reset();
    EXPECT_TRUE(glIsTexture(id));
    // The linear texture is still held here, so this also shows that it does not keep the sRGB one
    // alive.
    second.reset();
    EXPECT_FALSE(glIsTexture(id));
}

} // namespace
