#include "render/GpuTexture.h"

#include "core/Log.h"
#include "scene/MipChain.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

void reportFailure(const std::string& fileName) { core::printLine("Texture failed to load at path: " + fileName); }

std::string joinPath(const std::string& directory, const std::string& fileName) { return directory + "/" + fileName; }

} // namespace

TextureFormat textureFormatFor(int channels, bool srgb) {
    switch (channels) {
    case 1: return {GL_RED, GL_RED};
    case 2: return {GL_RG8, GL_RG};
    case 3: return {srgb ? GL_SRGB : GL_RGB, GL_RGB};
    case 4: return {srgb ? GL_SRGB_ALPHA : GL_RGBA, GL_RGBA};
    default: return {};
    }
}

gl::TextureName uploadTexture(const DecodedImage& image, bool srgb) {
    const TextureFormat format = textureFormatFor(image.channels, srgb);
    if (format.pixelFormat == 0) return {};
    gl::TextureName texture = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Rows of odd-width RGB images are not 4-byte aligned.
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, image.width, image.height, 0, format.pixelFormat,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    const std::vector<DecodedImage> mips = boxFilteredMipChain(image, srgb);
    for (std::size_t level = 0; level < mips.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), format.internalFormat, mips[level].width,
                     mips[level].height, 0, format.pixelFormat, GL_UNSIGNED_BYTE, mips[level].pixels.data());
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

int loadTexture(const char* fileName, const std::string& directory, bool srgb) {
    auto image = decodeImageCached(joinPath(directory, fileName));
    gl::TextureName texture = image ? uploadTexture(*image, srgb) : gl::TextureName{};
    if (!texture) {
        reportFailure(fileName);
        return -1;
    }
    return static_cast<int>(texture.release()); // the caller owns the name from here
}

namespace {

std::mutex sharedMutex;
std::map<std::pair<std::string, bool>, std::weak_ptr<const SharedTexture>>& sharedTextures() {
    static std::map<std::pair<std::string, bool>, std::weak_ptr<const SharedTexture>> textures;
    return textures;
}

// Shares texture with every later user of slot (the map's lock held).
std::shared_ptr<const SharedTexture> fileShared(std::weak_ptr<const SharedTexture>& slot, gl::TextureName texture) {
    auto shared = std::make_shared<const SharedTexture>(std::move(texture));
    slot = shared;
    return shared;
}

} // namespace

std::shared_ptr<const SharedTexture> acquireSharedTexture(const std::string& fileName, const std::string& directory,
                                                          bool srgb) {
    const std::string path = joinPath(directory, fileName);
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedTextures()[{path, srgb}];
    if (auto existing = slot.lock()) return existing;
    auto image = decodeImageCached(path);
    gl::TextureName texture = image ? uploadTexture(*image, srgb) : gl::TextureName{};
    if (!texture) {
        reportFailure(fileName);
        return nullptr;
    }
    return fileShared(slot, std::move(texture));
}

std::shared_ptr<const SharedTexture> acquireChannelPackedTexture(const std::array<std::string, 3>& fileNames,
                                                                 const std::string& directory) {
    std::array<std::shared_ptr<const DecodedImage>, 3> images;
    std::string key = "packed";
    for (std::size_t c = 0; c < 3; ++c) {
        key += '\0';
        if (fileNames[c].empty()) continue;
        const std::string path = joinPath(directory, fileNames[c]);
        key += path;
        images[c] = decodeImageCached(path);
    }
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedTextures()[{key, false}];
    if (auto existing = slot.lock()) return existing;
    const std::optional<DecodedImage> packed = packFirstChannels({images[0].get(), images[1].get(), images[2].get()});
    if (!packed) return nullptr;
    gl::TextureName texture = uploadTexture(*packed, false);
    if (!texture) return nullptr;
    return fileShared(slot, std::move(texture));
}
