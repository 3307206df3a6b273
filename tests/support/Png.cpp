/*
 * Decodes PNGs to packed 8-bit RGB and measures how far a picture is from another or from one
 * colour. A file that cannot be decoded gives an empty Image, for which valid() is false, and both
 * measures return early on empty pixels rather than divide by zero.
 */
#include "support/Png.h"

// A private copy of the decoder: the game's own is built for the formats it ships only.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cmath>
#include <cstdlib>

namespace testsupport {

Image readPng(const std::string& path)
{
    Image image;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, which the size computed
    // below relies on.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data)
        return {};
    image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}

double Image::meanDifference(const Image& other) const
{
    if (rgb.size() != other.rgb.size() || rgb.empty())
        return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        sum += std::abs(int(rgb[i]) - int(other.rgb[i]));
    return sum / static_cast<double>(rgb.size());
}

double Image::shareDifferentFrom(unsigned char r, unsigned char g, unsigned char b, int tolerance) const
{
    if (rgb.empty())
        return 0.0;
    std::size_t different = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // One channel beyond tolerance is enough: with tolerance 5, red 105 still matches 100 and
        // 106 does not.
        if (std::abs(int(rgb[i]) - r) > tolerance || std::abs(int(rgb[i + 1]) - g) > tolerance
            || std::abs(int(rgb[i + 2]) - b) > tolerance)
            ++different;
    }
    return static_cast<double>(different) / static_cast<double>(rgb.size() / 3);
}

} // namespace testsupport
