#include "render/GpuTexture.h"

#include "core/Log.h"
#include "core/PrintableText.h"
#include "scene/MipChain.h"

#include <algorithm>
#include <optional>
#include <utility>

TextureFormat textureFormatFor(int channels, bool srgb) {
    switch (channels) {
    case 1: return {GL_R8, GL_RED};
    case 2: return {GL_RG8, GL_RG};
    case 3:
    case 4: return {srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_RGBA};
    default: return {};
    }
}

namespace {

// Three-channel images go up with an opaque alpha: the driver keeps RGB as four bytes a texel
// anyway, and rows it can copy as they are cost a fraction of converting every texel.
DecodedImage withOpaqueAlpha(const DecodedImage& image) {
    DecodedImage rgba;
    rgba.width = image.width;
    rgba.height = image.height;
    rgba.channels = 4;
    const std::size_t texels = image.pixels.size() / 3;
    rgba.pixels.resize(texels * 4);
    const unsigned char* from = image.pixels.data();
    unsigned char* to = rgba.pixels.data();
    for (std::size_t i = 0; i < texels; ++i, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }
    return rgba;
}

int levelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

void uploadLevel(int level, const DecodedImage& image, GLenum pixelFormat) {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width, image.height, pixelFormat, GL_UNSIGNED_BYTE,
                    image.pixels.data());
}

} // namespace

gl::TextureName uploadTexture(const DecodedImage& source, bool srgb) {
    const TextureFormat format = textureFormatFor(source.channels, srgb);
    if (format.pixelFormat == 0 || source.width < 1 || source.height < 1
        || source.pixels.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height)
                                        * static_cast<std::size_t>(source.channels))
        return {};
    std::optional<DecodedImage> expanded;
    if (source.channels == 3) expanded = withOpaqueAlpha(source);
    const DecodedImage& image = expanded ? *expanded : source;
    gl::TextureName texture = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Every level allocated at once: the driver then never moves a texture it has begun.
    glTexStorage2D(GL_TEXTURE_2D, levelCount(image.width, image.height), static_cast<GLenum>(format.internalFormat),
                   image.width, image.height);
    // Rows of odd-width grey or two-channel images are not 4-byte aligned.
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadLevel(0, image, format.pixelFormat);
    const std::vector<DecodedImage> mips = boxFilteredMipChain(image, srgb);
    for (std::size_t level = 0; level < mips.size(); ++level)
        uploadLevel(static_cast<int>(level + 1), mips[level], format.pixelFormat);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    if (mips.empty())
        glGenerateMipmap(GL_TEXTURE_2D);
    // Grey (and grey + alpha) images sample as grey in every channel rather than as red, so a
    // grey colour map looks as it does in an image viewer; maps read from .r are unaffected.
    if (image.channels <= 2) {
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, image.channels == 2 ? GL_GREEN : GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

gl::TextureName loadTextureFile(const std::string& fileName, const std::string& directory, bool srgb) {
    auto image = decodeImageReported(directory + "/" + fileName, fileName);
    if (!image) return {};
    gl::TextureName texture = uploadTexture(*image, srgb);
    if (!texture)
        core::printLine("Texture failed to load at path: " + core::printableText(fileName)
                        + ": GL takes no texture of " + std::to_string(image->channels) + " channels");
    return texture;
}

int loadTexture(const char* fileName, const std::string& directory, bool srgb) {
    gl::TextureName texture = loadTextureFile(fileName, directory, srgb);
    return texture ? static_cast<int>(texture.release()) : -1; // the caller owns the name from here
}
