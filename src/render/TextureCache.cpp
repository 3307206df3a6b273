/*
 * Turns a request for a texture into a shared handle, reusing one that is still held. Both acquire
 * calls build a key, lock its weak slot and return the live texture, or else create one and pass
 * it through fill. A failure returns null and leaves the slot empty, so the next call tries again.
 */
#include "render/TextureCache.h"

#include "scene/Image.h"

#include <optional>

std::shared_ptr<const SharedTexture> TextureCache::fill(Slot& slot, gl::TextureName texture) {
    auto shared = std::make_shared<const SharedTexture>(std::move(texture));
    // The slot holds only a weak reference, so the returned pointer is the sole owner until the
    // caller copies it.
    slot = shared;
    return shared;
}

std::shared_ptr<const SharedTexture> TextureCache::acquire(const std::string& fileName, const std::string& directory,
                                                           bool srgb) {
    Slot& slot = slots_[{directory + "/" + fileName, srgb}];
    if (auto existing = slot.lock()) return existing;
    gl::TextureName texture = loadTextureFile(fileName, directory, srgb);
    if (!texture) return nullptr;
    return fill(slot, std::move(texture));
}

std::shared_ptr<const SharedTexture> TextureCache::acquireChannelPacked(const std::array<std::string, 3>& fileNames,
                                                                        const std::string& directory) {
    std::array<std::shared_ptr<const DecodedImage>, 3> images;
    // Never a file's path: those hold no NUL.
    std::string key = "packed";
    for (std::size_t c = 0; c < 3; ++c) {
        // Added for empty names too, so the same file in another channel gives another key.
        key += '\0';
        if (fileNames[c].empty()) continue;
        const std::string path = directory + "/" + fileNames[c];
        key += path;
        images[c] = decodeImageCached(path);
    }
    Slot& slot = slots_[{key, false}];
    if (auto existing = slot.lock()) return existing;
    const std::optional<DecodedImage> packed = packFirstChannels({images[0].get(), images[1].get(), images[2].get()});
    if (!packed) return nullptr;
    gl::TextureName texture = uploadTexture(*packed, false);
    if (!texture) return nullptr;
    return fill(slot, std::move(texture));
}
