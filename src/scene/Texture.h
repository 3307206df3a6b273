// Image files to GL textures. Decoded images are cached per path for the whole process, so a
// level rebuild decodes nothing; GPU textures of models are shared per (path, sRGB) and freed
// when the last mesh using them goes.
#pragma once

#include "scene/GlObjects.h"

#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Bigger images count as failed loads: nothing the game ships comes close.
inline constexpr long long MaxImagePixels = 8192LL * 8192LL;

struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;
};

// Null when the file is missing, undecodable or too big. Thread-safe; each path is decoded
// once per process (failures are remembered too).
std::shared_ptr<const DecodedImage> decodeImageCached(const std::string& path);
// How many files have been decoded (or tried) so far.
std::size_t imageDecodeCount();
void clearImageCache();

struct TextureFormat {
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    bool operator==(const TextureFormat&) const = default;
};

// GL formats by channel count; {0, 0} for an unsupported count.
TextureFormat textureFormatFor(int channels, bool srgb);

// Uploads an image into a new mipmapped, repeating texture; unpack alignment 1, so any
// row length works.
gl::TextureName uploadTexture(const DecodedImage& image, bool srgb);

// The path is directory + "/" + fileName. Returns the texture name, or -1 after printing
// "Texture failed to load at path: " and fileName. The caller owns the name.
int loadTexture(const char* fileName, const std::string& directory, bool srgb);

// A GL texture shared by every mesh that names the same image with the same colour space.
class SharedTexture {
public:
    explicit SharedTexture(gl::TextureName name) : name_(std::move(name)) {}
    GLuint id() const { return name_.get(); }

private:
    gl::TextureName name_;
};

// Needs a current context and an image that decodes; null otherwise (with the failure line).
std::shared_ptr<const SharedTexture> acquireSharedTexture(const std::string& fileName, const std::string& directory,
                                                          bool srgb);

// The first channel of up to three images side by side in one RGB image, at the first
// present image's size (another size is sampled at the nearest texel); a missing image leaves
// its channel 0. Null when none is present.
std::optional<DecodedImage> packFirstChannels(const std::array<const DecodedImage*, 3>& images);

// One RGB texture holding the first channel of each named image (see packFirstChannels),
// shared like the single-image ones. Empty or failing names leave their channel 0; null when
// none decodes (no failure line: the single maps report their own).
std::shared_ptr<const SharedTexture> acquireChannelPackedTexture(const std::array<std::string, 3>& fileNames,
                                                                 const std::string& directory);

// One texture bound by a mesh. type is also the sampler uniform it is bound to.
struct Texture {
    GLuint id = 0; // 0 until the mesh is uploaded
    std::string type;
    std::string fileName;
    std::string directory;
    bool srgb = false;
    std::shared_ptr<const SharedTexture> gpu;
};
