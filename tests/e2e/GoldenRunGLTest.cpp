// A scripted fixed-step walk is the same game from build to build: its trace and its last
// picture are compared with the ones recorded in golden/, so a change meant to leave behaviour
// and pixels alone (a refactor, a new compiler flag) shows any frame or pixel it moved.
// MURK_RECORD_GOLDEN=1 writes this build's outputs into golden/ instead, for a deliberate change.
#include "support/GameDir.h"
#include "support/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace testsupport;

const fs::path GoldenDir = fs::path(MURK_SOURCE_DIR) / "tests" / "e2e" / "golden";

std::string goldenFile(const std::string& name)
{
    std::ifstream in(GoldenDir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Resident memory is the allocator's and the driver's, not the game's: it varies run to run.
std::string withoutRss(std::string line)
{
    const std::string field = ",\"rssKb\":";
    for (auto at = line.find(field); at != std::string::npos; at = line.find(field, at)) {
        auto end = at + field.size();
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        line.erase(at, end - at);
    }
    return line;
}

std::vector<std::string> traceLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(withoutRss(line));
    return lines;
}

// A trace line is a few kilobytes: show it from a little before where the two part.
std::string around(const std::string& line, std::size_t column)
{
    const std::size_t before = 60, width = 200;
    const std::size_t from = column > before ? column - before : 0;
    std::string cut = line.substr(from, width);
    if (from > 0)
        cut = "..." + cut;
    if (from + width < line.size())
        cut += "...";
    return cut;
}

// "" when the traces are the same, else where they first part.
std::string traceDifference(const std::vector<std::string>& recorded, const std::vector<std::string>& current)
{
    const std::size_t common = std::min(recorded.size(), current.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (recorded[i] == current[i])
            continue;
        const auto parts = std::mismatch(recorded[i].begin(), recorded[i].end(), current[i].begin(), current[i].end());
        const auto column = static_cast<std::size_t>(parts.first - recorded[i].begin());
        return "frame " + std::to_string(i) + " differs from column " + std::to_string(column) + ":\n  recorded: "
            + around(recorded[i], column) + "\n  this run: " + around(current[i], column);
    }
    if (recorded.size() != current.size())
        return "the recorded trace has " + std::to_string(recorded.size()) + " frames, this run "
            + std::to_string(current.size()) + " (the first " + std::to_string(common) + " are the same)";
    return "";
}

// "" when the pictures are the same, else how far apart they are.
std::string pictureDifference(const Image& recorded, const Image& current)
{
    if (recorded.width != current.width || recorded.height != current.height)
        return "the recorded picture is " + std::to_string(recorded.width) + " x " + std::to_string(recorded.height)
            + ", this run's " + std::to_string(current.width) + " x " + std::to_string(current.height);
    std::size_t pixels = 0;
    int largest = 0;
    for (std::size_t i = 0; i < recorded.rgb.size(); i += 3) {
        int pixelLargest = 0;
        for (std::size_t c = i; c < i + 3; ++c)
            pixelLargest = std::max(pixelLargest, std::abs(int(recorded.rgb[c]) - int(current.rgb[c])));
        if (pixelLargest > 0)
            ++pixels;
        largest = std::max(largest, pixelLargest);
    }
    if (pixels == 0)
        return "";
    return std::to_string(pixels) + " of " + std::to_string(recorded.rgb.size() / 3)
        + " pixels differ, by up to " + std::to_string(largest) + " in a channel";
}

TEST(GoldenRun, AScriptedWalkGivesTheRecordedTraceAndPicture)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Exact traces and pixels are the ordinary build's checks; the sanitizers' runs of this
    // game's code are covered by the other end-to-end tests.
    GTEST_SKIP() << "compared in the ordinary build";
#endif
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir dir(goldenFile("settings.ini"));
    dir.writeFile("walk.txt", goldenFile("walk.txt"));
    const auto r = runGame(dir, {"--fixed-dt", "0.05", "--input", "walk.txt", "--frames", "300", "--trace", "walk.jsonl",
                                 "--screenshot", "walk.png"},
                           {}, 600.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto current = traceLines(dir.file("walk.jsonl"));
    const Image picture = readPng(dir.file("walk.png").string());
    ASSERT_EQ(current.size(), 300u) << r.output;
    ASSERT_TRUE(picture.valid()) << r.output;

    const char* record = std::getenv("MURK_RECORD_GOLDEN");
    if (record && std::string(record) == "1") {
        std::ofstream trace(GoldenDir / "walk.jsonl", std::ios::binary | std::ios::trunc);
        for (const auto& line : current)
            trace << line << '\n';
        ASSERT_TRUE(trace.flush()) << "could not write " << (GoldenDir / "walk.jsonl");
        fs::copy_file(dir.file("walk.png"), GoldenDir / "walk.png", fs::copy_options::overwrite_existing);
        std::cout << "recorded this build's walk in " << GoldenDir.string() << '\n';
        return;
    }
    const auto recorded = traceLines(GoldenDir / "walk.jsonl");
    ASSERT_FALSE(recorded.empty()) << "no recorded trace in " << GoldenDir;
    const std::string traceDiff = traceDifference(recorded, current);
    EXPECT_TRUE(traceDiff.empty()) << "the walk went another way than recorded: " << traceDiff;
    const Image recordedPicture = readPng((GoldenDir / "walk.png").string());
    ASSERT_TRUE(recordedPicture.valid()) << "no recorded picture in " << GoldenDir;
    const std::string pictureDiff = pictureDifference(recordedPicture, picture);
    EXPECT_TRUE(pictureDiff.empty()) << "the walk's last picture is not the recorded one: " << pictureDiff;
}

} // namespace
