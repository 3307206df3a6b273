// Just enough PNG reading for tests: the size from the header, and pixels through stb_image.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // top row first
    bool valid() const { return width > 0 && height > 0; }
    // Mean absolute difference per channel, 0..255.
    double meanDifference(const Image& other) const;
    // Share of pixels whose colour differs from the given one by more than tolerance.
    double shareDifferentFrom(unsigned char r, unsigned char g, unsigned char b, int tolerance) const;
};

Image readPng(const std::string& path);

} // namespace testsupport
