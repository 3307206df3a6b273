/*
 * Turns float fields into 8-bit images and writes them as PNG. The toImage overloads and normalMap
 * pass their values through quantise, so anything outside 0 to 1 is clamped instead of wrapping
 * round.
 */
#include "Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

std::uint8_t quantise(float value)
{
    // Rounds to nearest: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Image toImage(const Field& field)
{
    Image image(field.width, field.height, 1);
    for (std::size_t i = 0; i < field.values.size(); ++i) {
        image.pixels[i] = quantise(field.values[i]);
    }
    return image;
}

// Takes the first channels components of each colour, so channels may be at most 4; 3 drops alpha.
Image toImage(const ColorField& field, int channels)
{
    Image image(field.width, field.height, channels);
    for (std::size_t i = 0; i < field.values.size(); ++i) {
        for (int c = 0; c < channels; ++c) {
            image.pixels[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = quantise(field.values[i][c]);
        }
    }
    return image;
}

Image normalMap(const Field& height, float strength, int tileWidth)
{
    if (tileWidth <= 0) tileWidth = height.width;
    Image image(height.width, height.height, 3);
    for (int y = 0; y < height.height; ++y) {
        for (int x = 0; x < height.width; ++x) {
            // Neighbours wrap inside their own tile. With tiles 64 wide, x = 127 has tile = 64,
            // right = 64 and left = 126.
            const int tile = x - x % tileWidth;
            const int right = tile + (x + 1 - tile) % tileWidth;
            const int left = tile + (x - 1 - tile + tileWidth) % tileWidth;
            const float dx = (height.at(right, y) - height.at(left, y)) * 0.5f * strength;
            // Image rows run top to bottom but the game flips v, so texture "up" (+v) is the row above.
            const float dy = (height.wrapped(x, y - 1) - height.wrapped(x, y + 1)) * 0.5f * strength;
            const glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
            std::uint8_t* px = image.at(x, y);
            // Maps -1..1 to 0..1; flat ground becomes (128, 128, 255).
            px[0] = quantise(0.5f + 0.5f * n.x);
            px[1] = quantise(0.5f + 0.5f * n.y);
            px[2] = quantise(0.5f + 0.5f * n.z);
        }
    }
    return image;
}

void writePng(const Image& image, const std::filesystem::path& path)
{
    // Missing folders are created first, since the PNG writer only opens the file.
    std::filesystem::create_directories(path.parent_path());
    if (stbi_write_png(path.string().c_str(), image.width, image.height, image.channels, image.pixels.data(),
                       image.width * image.channels) == 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace assetgen
