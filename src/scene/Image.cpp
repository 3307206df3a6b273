#include "scene/Image.h"

#include "core/CheckedFile.h"
#include "core/Log.h"
#include "core/PrintableText.h"
#include "core/SharedCache.h"

// The game ships PNG and JPEG only; the other decoders stay out (a truncated HDR file hangs
// this stb_image version).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace {

// One file's outcome: its pixels, or why there are none and whether that has been said.
struct CachedImage {
    DecodedImage image;
    std::string error;
    mutable std::atomic<bool> reported{false};
};

std::atomic<std::size_t> decodeCount{0};
core::SharedCache<CachedImage>& imageCache() {
    static core::SharedCache<CachedImage> cache;
    return cache;
}

// This stb_image trusts a JPEG's tables. When the code counts of a Huffman table add up past
// the 256 it holds, it writes beyond the table; a Huffman or quantisation table that a scan or
// the frame uses but the file never defined is read uninitialised (and a Huffman one indexes
// far outside itself). No valid JPEG has either, so the file is refused before stb sees it.
// Markers are found the way stb finds them: segments walked by their lengths, junk between them
// skipped, and a scan's data running up to the next FF that is not stuffing or a restart marker.
bool jpegTablesSafe(const std::vector<unsigned char>& bytes) {
    const std::size_t size = bytes.size();
    auto at = [&](std::size_t i) -> std::size_t { return i < size ? bytes[i] : 0; }; // stb reads zeros past the end
    auto segmentLength = [&](std::size_t pos) { return at(pos) << 8 | at(pos + 1); };

    unsigned definedHuffman = 0; // bits 0-3: DC slots, 4-7: AC slots
    unsigned definedQuant = 0;
    unsigned usedQuant = 0;
    bool progressive = false;
    auto defineHuffmanTables = [&](std::size_t pos) {
        long length = static_cast<long>(segmentLength(pos)) - 2;
        pos += 2;
        while (length > 0 && pos < size) {
            const std::size_t classAndSlot = at(pos);
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i) codes += at(pos + i);
            if (codes > 256) return false;
            if (classAndSlot >> 4 <= 1) definedHuffman |= 1u << ((classAndSlot >> 4) * 4 + (classAndSlot & 3));
            pos += 17 + codes;
            length -= static_cast<long>(17 + codes);
        }
        return true;
    };
    auto defineQuantTables = [&](std::size_t pos) {
        long length = static_cast<long>(segmentLength(pos)) - 2;
        pos += 2;
        while (length > 0 && pos < size) {
            const std::size_t precisionAndSlot = at(pos);
            definedQuant |= 1u << (precisionAndSlot & 3);
            const std::size_t tableSize = 1 + 64 * ((precisionAndSlot >> 4) ? 2 : 1);
            pos += tableSize;
            length -= static_cast<long>(tableSize);
        }
    };
    auto useQuantTables = [&](std::size_t pos) { // a frame header: its components name their tables
        const std::size_t components = at(pos + 7);
        for (std::size_t i = 0; i < components; ++i) usedQuant |= 1u << (at(pos + 10 + 3 * i) & 3);
    };
    // Which Huffman tables stb reads in this scan: DC and AC in a sequential frame; in a
    // progressive one DC (first pass only) or AC, by the scan's spectral start.
    auto scanTablesDefined = [&](std::size_t pos) {
        const std::size_t components = at(pos + 2);
        const std::size_t spectralStart = at(pos + 3 + 2 * components);
        const bool refining = (at(pos + 5 + 2 * components) >> 4) != 0;
        unsigned used = 0;
        for (std::size_t i = 0; i < components; ++i) {
            const std::size_t tables = at(pos + 4 + 2 * i);
            const unsigned dc = 1u << (tables >> 4 & 3);
            const unsigned ac = 1u << (4 + (tables & 3));
            if (!progressive)
                used |= dc | ac;
            else if (spectralStart == 0)
                used |= refining ? 0 : dc;
            else
                used |= ac;
        }
        return (used & ~definedHuffman) == 0 && (usedQuant & ~definedQuant) == 0;
    };
    auto endOfScanData = [&](std::size_t pos) {
        for (; pos + 1 < size; ++pos) {
            const unsigned next = bytes[pos + 1];
            if (bytes[pos] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return pos;
        }
        return size;
    };

    std::size_t pos = 0;
    while (pos < size) {
        if (bytes[pos] != 0xFF) {
            ++pos;
            continue;
        }
        while (pos < size && bytes[pos] == 0xFF) ++pos;
        if (pos >= size) break;
        const unsigned marker = bytes[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) continue; // no length
        if (marker == 0xC4 && !defineHuffmanTables(pos)) return false;
        if (marker == 0xDB) defineQuantTables(pos);
        if (marker >= 0xC0 && marker <= 0xC2) {
            useQuantTables(pos);
            progressive = marker == 0xC2;
        }
        if (marker == 0xDA && !scanTablesDefined(pos)) return false;
        pos += std::max<std::size_t>(segmentLength(pos), 2);
        if (marker == 0xDA) pos = endOfScanData(pos);
    }
    return true;
}

// stb tries PNG by its signature, then JPEG, whose start marker may follow any number of fill
// bytes: whatever is not a PNG counts as a JPEG.
bool isPng(const std::vector<unsigned char>& bytes) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

// stb grows its buffer to a PNG chunk's declared length before reading the chunk, so a few
// bytes claiming a gigabyte chunk cost gigabytes. A chunk (up to the end chunk, where stb
// stops) longer than the rest of the file cannot load anyway.
bool pngChunksFit(const std::vector<unsigned char>& bytes) {
    auto be32 = [&](std::size_t i) {
        return std::size_t{bytes[i]} << 24 | std::size_t{bytes[i + 1]} << 16 | std::size_t{bytes[i + 2]} << 8 | bytes[i + 3];
    };
    std::size_t pos = 8; // past the signature
    while (pos + 8 <= bytes.size()) {
        const std::size_t length = be32(pos);
        if (length > bytes.size() - pos - 8) return false;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + 8), "IEND"))
            return true;
        pos += 12 + length;
    }
    return true;
}

std::shared_ptr<const CachedImage> failed(std::string why) {
    auto entry = std::make_shared<CachedImage>();
    entry->error = std::move(why);
    return entry;
}

std::shared_ptr<const CachedImage> tooManyPixels(long long width, long long height) {
    return failed("has more than " + std::to_string(MaxImagePixels) + " pixels (" + std::to_string(width) + " x "
                  + std::to_string(height) + ")");
}

// What stb_image says of a file it will not decode.
std::string decoderReason() {
    const char* reason = stbi_failure_reason();
    return std::string("not a PNG or JPEG image it can decode (") + (reason ? reason : "no reason given") + ")";
}

std::shared_ptr<const CachedImage> decodeImage(const std::string& path) {
    ++decodeCount;
    // Regular files of a sane size only: a folder, a FIFO or /dev/zero named by an MTL file
    // must fail like any broken image, not hang or eat memory.
    const core::FileRead file = core::readRegularFile(path);
    if (!file.ok()) return failed(file.error);
    const std::vector<unsigned char> bytes(file.bytes.begin(), file.bytes.end());
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return failed("is larger than " + std::to_string(INT32_MAX) + " bytes");
    if (isPng(bytes) ? !pngChunksFit(bytes) : !jpegTablesSafe(bytes))
        return failed(isPng(bytes) ? "a PNG chunk runs past the end of the file" : "a JPEG table is malformed");
    const int length = static_cast<int>(bytes.size());
    // stb refuses a PNG far too big with the reason of the last format it tried ("unknown image
    // type"): the header says the real one.
    if (isPng(bytes) && bytes.size() >= 24) {
        auto be32 = [&](std::size_t i) {
            return std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 | std::uint32_t{bytes[i + 2]} << 8
                   | bytes[i + 3];
        };
        if (static_cast<long double>(be32(16)) * be32(20) > MaxImagePixels) return tooManyPixels(be32(16), be32(20));
    }
    int width = 0, height = 0, channels = 0;
    // Check the size from the header before letting the decoder allocate anything.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return failed(decoderReason());
    if (width <= 0 || height <= 0) return failed("has no pixels");
    if (static_cast<long long>(width) * height > MaxImagePixels) return tooManyPixels(width, height);
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 0);
    if (pixels == nullptr) return failed(decoderReason());
    auto entry = std::make_shared<CachedImage>();
    DecodedImage& image = entry->image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    stbi_image_free(pixels);
    return entry;
}

std::shared_ptr<const CachedImage> cachedImage(const std::string& path) {
    return imageCache().get(path, [&path] { return decodeImage(path); });
}

// The pixels of an entry, kept alive by it; null for a failure.
std::shared_ptr<const DecodedImage> pixelsOf(std::shared_ptr<const CachedImage> entry) {
    if (!entry->error.empty()) return nullptr;
    const DecodedImage* image = &entry->image;
    return std::shared_ptr<const DecodedImage>(std::move(entry), image);
}

} // namespace

std::shared_ptr<const DecodedImage> decodeImageCached(const std::string& path) { return pixelsOf(cachedImage(path)); }

std::shared_ptr<const DecodedImage> decodeImageReported(const std::string& path, const std::string& shownName) {
    std::shared_ptr<const CachedImage> entry = cachedImage(path);
    if (!entry->error.empty() && !entry->reported.exchange(true))
        core::printLine("Texture failed to load at path: " + core::printableText(shownName) + ": " + entry->error);
    return pixelsOf(std::move(entry));
}

std::size_t imageDecodeCount() { return decodeCount.load(); }

void clearImageCache() { imageCache().clear(); }

std::optional<DecodedImage> packFirstChannels(const std::array<const DecodedImage*, 3>& images) {
    const DecodedImage* first = nullptr;
    for (const DecodedImage* image : images)
        if (first == nullptr && image != nullptr && image->width > 0 && image->height > 0) first = image;
    if (first == nullptr) return std::nullopt;
    DecodedImage packed;
    packed.width = first->width;
    packed.height = first->height;
    packed.channels = 3;
    const auto width = static_cast<std::size_t>(packed.width);
    const auto height = static_cast<std::size_t>(packed.height);
    packed.pixels.assign(width * height * 3, 0);
    for (std::size_t c = 0; c < 3; ++c) {
        const DecodedImage* image = images[c];
        if (image == nullptr || image->width <= 0 || image->height <= 0 || image->channels <= 0) continue;
        const auto sourceWidth = static_cast<std::size_t>(image->width);
        const auto sourceHeight = static_cast<std::size_t>(image->height);
        const auto sourceChannels = static_cast<std::size_t>(image->channels);
        for (std::size_t y = 0; y < height; ++y) {
            const std::size_t sourceY = y * sourceHeight / height;
            for (std::size_t x = 0; x < width; ++x) {
                const std::size_t sourceX = x * sourceWidth / width;
                packed.pixels[(y * width + x) * 3 + c] =
                    image->pixels[(sourceY * sourceWidth + sourceX) * sourceChannels];
            }
        }
    }
    return packed;
}
