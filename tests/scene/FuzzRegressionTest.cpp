// Inputs the fuzzers (fuzz/) found to break a loader, each kept as the smallest case showing
// the fault, through the same entry point the game uses.
#include "scene/Image.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes smallJpeg() {
    std::vector<unsigned char> pixels(16 * 16 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    Bytes jpeg;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    stbi_write_jpg_to_func(append, &jpeg, 16, 16, 3, pixels.data(), 90);
    return jpeg;
}

// A Huffman table segment for AC slot 3, which the image never uses, holding `codes` codes
// of the longest lengths, so only their number can be wrong.
Bytes huffmanSegment(int codes) {
    std::uint8_t counts[16] = {};
    for (int length = 15; length >= 0 && codes > 0; --length) {
        counts[length] = static_cast<std::uint8_t>(std::min(codes, 255));
        codes -= counts[length];
    }
    int total = 0;
    for (auto c : counts) total += c;
    const int length = 2 + 1 + 16 + total;
    Bytes segment{0xFF, 0xC4, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length & 0xFF), 0x13};
    segment.insert(segment.end(), counts, counts + 16);
    for (int i = 0; i < total; ++i) segment.push_back(static_cast<unsigned char>(i));
    return segment;
}

enum class Where { AfterStart, AfterStartBehindFillBytes, AfterJunkBehindFirstSegment, BeforeEnd };

struct JpegTableCase {
    const char* name;
    Where where;
    int codes;
    bool decodes;
};

// stb_image wrote past a Huffman table with more than 256 codes (found by fuzz_image).
const JpegTableCase jpegTableCases[] = {
    {"FullTableAtStart", Where::AfterStart, 256, true},
    {"OverfullTableAtStart", Where::AfterStart, 257, false},
    {"OverfullTableBehindFillBytes", Where::AfterStartBehindFillBytes, 257, false},
    {"FullTableBehindFillBytes", Where::AfterStartBehindFillBytes, 256, true},
    {"OverfullTableAfterJunk", Where::AfterJunkBehindFirstSegment, 257, false},
    {"OverfullTableAfterScan", Where::BeforeEnd, 257, false},
    {"EveryLengthFull", Where::AfterStart, 16 * 255, false},
    {"FullTableAfterScan", Where::BeforeEnd, 256, true},
};

void PrintTo(const JpegTableCase& c, std::ostream* os) { *os << c.name; }

class JpegTables : public testing::TestWithParam<JpegTableCase> {
protected:
    fs::path path = fs::temp_directory_path() / ("murk-fuzzcase-" + std::to_string(::getpid()) + ".jpg");
    void TearDown() override {
        fs::remove(path);
        clearImageCache();
    }
};

TEST_P(JpegTables, OverfullTablesAreRefusedOthersDecode) {
    const JpegTableCase& c = GetParam();
    Bytes jpeg = smallJpeg();
    ASSERT_GT(jpeg.size(), 6u);
    Bytes insert = huffmanSegment(c.codes);
    std::size_t at = 2;
    if (c.where == Where::AfterJunkBehindFirstSegment) {
        at = 4 + (jpeg[4] << 8 | jpeg[5]);
        insert.insert(insert.begin(), {0x00, 0x42, 0x00});
    } else if (c.where == Where::BeforeEnd) {
        at = jpeg.size() - 2;
    }
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
    if (c.where == Where::AfterStartBehindFillBytes) jpeg.insert(jpeg.begin(), {0xFF, 0xFF, 0xFF});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                 static_cast<std::streamsize>(jpeg.size()));

    const auto image = decodeImageCached(path.string());
    if (!c.decodes) {
        EXPECT_EQ(image, nullptr);
        return;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(image->channels, 3);
}

// Where the segment with this marker starts, walking the segments after the start marker.
std::size_t segmentAt(const Bytes& jpeg, unsigned char marker) {
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && !(jpeg[pos] == 0xFF && jpeg[pos + 1] == marker))
        pos += 2 + (jpeg[pos + 2] << 8 | jpeg[pos + 3]);
    return pos;
}

// stb_image read tables the file never defined: a quantisation table the frame names, a
// Huffman table a scan names (found by fuzz_image as an overflow in arithmetic on the
// uninitialised values, and as a symbol read 16 MB past its table).
TEST_F(JpegTables, TablesUsedButNeverDefinedAreRefused) {
    Bytes withoutQuantTables = smallJpeg();
    const std::size_t dqt = segmentAt(withoutQuantTables, 0xDB);
    ASSERT_LT(dqt + 4, withoutQuantTables.size());
    withoutQuantTables.erase(
        withoutQuantTables.begin() + static_cast<std::ptrdiff_t>(dqt),
        withoutQuantTables.begin()
            + static_cast<std::ptrdiff_t>(dqt + 2 + (withoutQuantTables[dqt + 2] << 8 | withoutQuantTables[dqt + 3])));

    Bytes undefinedHuffmanSlot = smallJpeg();
    const std::size_t sos = segmentAt(undefinedHuffmanSlot, 0xDA);
    ASSERT_LT(sos + 6, undefinedHuffmanSlot.size());
    undefinedHuffmanSlot[sos + 6] = 0x33; // the first component's DC and AC tables: slot 3, never defined

    for (const Bytes* jpeg : {&withoutQuantTables, &undefinedHuffmanSlot}) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg->data()),
                                                     static_cast<std::streamsize>(jpeg->size()));
        EXPECT_EQ(decodeImageCached(path.string()), nullptr) << (jpeg == &withoutQuantTables ? "DQT" : "DHT");
        clearImageCache();
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, JpegTables, testing::ValuesIn(jpegTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

Bytes smallPng() {
    unsigned char pixels[4 * 4 * 3] = {};
    Bytes png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    stbi_write_png_to_func(append, &png, 4, 4, 3, pixels, 4 * 3);
    return png;
}

// stb_image grew its buffer to a PNG chunk's declared length before reading it: a 300-byte
// file asked for 2 GB (found by fuzz_image). A chunk longer than the file is refused up front;
// one that fits, even of a kind the decoder skips, still loads.
TEST(FuzzFindingsPngChunks, ChunkLongerThanTheFileIsRefused) {
    const fs::path path = fs::temp_directory_path() / ("murk-fuzzcase-" + std::to_string(::getpid()) + ".png");
    for (std::uint32_t declared : {0x00000004u, 0x56565656u}) {
        const Bytes chunk{static_cast<unsigned char>(declared >> 24), static_cast<unsigned char>(declared >> 16),
                          static_cast<unsigned char>(declared >> 8), static_cast<unsigned char>(declared), 't', 'E',
                          'X', 't', 'a', '=', 'b', 'c', 0, 0, 0, 0};
        Bytes png = smallPng();
        ASSERT_GT(png.size(), 33u);
        png.insert(png.begin() + 33, chunk.begin(), chunk.end()); // behind the signature and the header chunk
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
        EXPECT_EQ(decodeImageCached(path.string()) != nullptr, declared == 4) << std::hex << declared;
        clearImageCache();
    }
    fs::remove(path);
}

} // namespace
