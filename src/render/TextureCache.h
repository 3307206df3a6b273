// The textures models share: one GL texture per (image, colour space), handed to every GPU mesh
// (and the particle drawer) that names it, and freed when the last of them lets go. The
// renderer owns the one cache and hands it to whoever acquires textures, so a level built after
// a reset finds the textures the old level's copies still hold and uploads none of them again.
// Main thread only, with a current context, like every GL call.
#pragma once

#include "render/GpuTexture.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image at directory + "/" + fileName, uploaded unless a holder still has it; null (with
    // the failure line) when it does not decode.
    std::shared_ptr<const SharedTexture> acquire(const std::string& fileName, const std::string& directory, bool srgb);

    // One RGB texture holding the first channel of each named image (see packFirstChannels),
    // shared like the single-image ones. Empty or failing names leave their channel 0; null when
    // none decodes (no failure line: the single maps report their own).
    std::shared_ptr<const SharedTexture> acquireChannelPacked(const std::array<std::string, 3>& fileNames,
                                                              const std::string& directory);

private:
    // The cache keeps no texture alive: an entry whose holders are all gone is uploaded again.
    using Slot = std::weak_ptr<const SharedTexture>;
    std::shared_ptr<const SharedTexture> fill(Slot& slot, gl::TextureName texture);

    std::map<std::pair<std::string, bool>, Slot> slots_;
};
