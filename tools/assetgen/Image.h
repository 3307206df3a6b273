#pragma once
// Pixel containers for the generator: float fields while an image is being composed, 8-bit
// images once it is done, and the PNG writer.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

// 8-bit image, rows top first, as stb_image hands them back to the game.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w * h * c), 0) {}
    std::uint8_t* at(int x, int y) { return &pixels[static_cast<std::size_t>((y * width + x) * channels)]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[static_cast<std::size_t>((y * width + x) * channels)]; }
};

template <typename T>
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<T> values;

    Grid(int w, int h, T fill = T{}) : width(w), height(h), values(static_cast<std::size_t>(w * h), fill) {}
    T& at(int x, int y) { return values[static_cast<std::size_t>(y * width + x)]; }
    const T& at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
    // Reads past an edge come from the opposite one: every map we derive from a field tiles.
    const T& wrapped(int x, int y) const
    {
        return at(((x % width) + width) % width, ((y % height) + height) % height);
    }
};

using Field = Grid<float>;          // scalar map, 0..1
using ColorField = Grid<glm::vec4>; // colour map in display (sRGB) values, 0..1, alpha in w

// Fills every cell with fn(u, v), u and v being the texel centre in [0, 1).
template <typename T, typename Fn>
void fill(Grid<T>& grid, Fn fn)
{
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            grid.at(x, y) = fn((static_cast<float>(x) + 0.5f) / static_cast<float>(grid.width),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(grid.height));
        }
    }
}

Image toImage(const Field& field);
Image toImage(const ColorField& field, int channels);

// Tangent-space normal map from a height field (+z out of the surface, 0.5 + 0.5n). Heights are in
// texels times `strength`; the derivative wraps, so a tileable height gives a tileable map. An
// atlas of side-by-side tiles passes their width as `tileWidth`, so each wraps on its own.
Image normalMap(const Field& height, float strength, int tileWidth = 0);

void writePng(const Image& image, const std::filesystem::path& path);

} // namespace assetgen
