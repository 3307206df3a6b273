// Decoded images as GL textures. Textures of models are shared per (path, sRGB) through the
// renderer's TextureCache and freed when the last GPU mesh using them goes.
#pragma once

#include "render/GlObjects.h"
#include "scene/Image.h"

#include <GL/glew.h>

#include <string>
#include <utility>

struct TextureFormat {
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    bool operator==(const TextureFormat&) const = default;
};

// Sized GL formats by channel count, and the layout uploaded; {0, 0} for an unsupported count.
TextureFormat textureFormatFor(int channels, bool srgb);

// Uploads an image into a new mipmapped, repeating texture of fixed size (RGB as opaque RGBA);
// unpack alignment 1, so any row length works. Null for pixels that do not fill the image.
gl::TextureName uploadTexture(const DecodedImage& image, bool srgb);

// The image at directory + "/" + fileName as a texture; none after printing "Texture failed to
// load at path: " and fileName.
gl::TextureName loadTextureFile(const std::string& fileName, const std::string& directory, bool srgb);
// The same as a bare name, or -1. The caller owns the name.
int loadTexture(const char* fileName, const std::string& directory, bool srgb);

// A GL texture shared by every mesh that names the same image with the same colour space.
class SharedTexture {
public:
    explicit SharedTexture(gl::TextureName name) : name_(std::move(name)) {}
    GLuint id() const { return name_.get(); }

private:
    gl::TextureName name_;
};
