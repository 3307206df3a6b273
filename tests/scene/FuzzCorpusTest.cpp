// Every input the fuzzers start from (fuzz/corpus) or once broke on (fuzz/regressions),
// replayed through the fuzz harnesses themselves, built here with this build's compiler and
// sanitizers: no clang needed. A harness that finds a broken promise aborts, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

// The harnesses' entry points, renamed by the build so that four can live in one program.
extern "C" int murkFuzzSettings(const std::uint8_t* data, std::size_t size);
extern "C" int murkFuzzObj(const std::uint8_t* data, std::size_t size);
extern "C" int murkFuzzImage(const std::uint8_t* data, std::size_t size);
extern "C" int murkFuzzRecording(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

struct Harness {
    const char* name; // the corpus folder
    int (*run)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Harness& harness, std::ostream* out) { *out << harness.name; }

const Harness harnesses[] = {{"settings", murkFuzzSettings},
                             {"obj", murkFuzzObj},
                             {"image", murkFuzzImage},
                             {"recording", murkFuzzRecording}};

std::vector<fs::path> inputsOf(const std::string& target)
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(MURK_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzCorpus : public testing::TestWithParam<Harness> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheHarnessPromises)
{
    const Harness& harness = GetParam();
    const std::vector<fs::path> inputs = inputsOf(harness.name);
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << harness.name;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Said before the run: an abort leaves no other trace of which input it was.
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        testing::internal::CaptureStdout(); // the loaders' own lines about bad files
        EXPECT_EQ(harness.run(bytes.data(), bytes.size()), 0) << input;
        testing::internal::GetCapturedStdout();
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzCorpus, testing::ValuesIn(harnesses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
