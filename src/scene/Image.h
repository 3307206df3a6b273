// Image files decoded to pixels on the CPU. Decoded images are cached per path for the whole
// process, so a level rebuild decodes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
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
// once per process (failures are remembered too, with their reason).
std::shared_ptr<const DecodedImage> decodeImageCached(const std::string& path);
// The same; a failure is named the first time it is met in the process, in one line:
// "Texture failed to load at path: <shownName>: <why>", so a file many models share (a stone's
// maps, once per stone) is reported once.
std::shared_ptr<const DecodedImage> decodeImageReported(const std::string& path, const std::string& shownName);
// How many files have been decoded (or tried) so far.
std::size_t imageDecodeCount();
void clearImageCache();

// The first channel of up to three images side by side in one RGB image, at the first
// present image's size (another size is sampled at the nearest texel); a missing image leaves
// its channel 0. Null when none is present.
std::optional<DecodedImage> packFirstChannels(const std::array<const DecodedImage*, 3>& images);
