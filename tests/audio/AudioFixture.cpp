/*
 * Makes test tones as WAV and MP3 files, points this process's OpenAL Soft at an output driver,
 * and measures what was recorded. A driver is chosen through environment variables, so that must
 * happen before the library first reads them, and the first choice holds for the whole process.
 * With the wave driver the sound ends up in a mono 16-bit file, which readWavSamples turns into
 * samples for audibleSpan and toneLevel. The tone writer, the driver configuration and both
 * measurements share recordingRate; times and frequencies come out right only for samples at that
 * rate.
 */
#include "AudioFixture.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

// POSIX leaves it to the program to declare this. Passing it on gives the child the current
// environment, including PATH.
extern char** environ;

namespace audiotest {

namespace fs = std::filesystem;

namespace {

// Writes the value's bytes in the machine's own order, which matches WAV on little-endian
// machines. Callers name T explicitly, because it fixes the width of the header field.
template <class T>
void put(std::ostream& out, T value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// Runs a program with an argument vector, no shell in between; true when it exits with 0.
bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // The pointers borrow from arguments, which outlives the spawn. The cast is needed only
    // because the spawn interface takes char*; the strings are not modified.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The p variant searches PATH, so a bare program name is enough.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::uint32_t readU32(const unsigned char* p)
{
    // The top byte is widened before the shift, since 128 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

void writeToneWav(const fs::path& path, const std::vector<double>& frequencies, double seconds, double amplitude)
{
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * recordingRate));
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then 2 per frame.
    put<std::uint32_t>(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put<std::uint32_t>(out, 16);
    put<std::uint16_t>(out, 1); // PCM
    put<std::uint16_t>(out, 1); // mono
    put<std::uint32_t>(out, recordingRate);
    put<std::uint32_t>(out, recordingRate * 2);
    put<std::uint16_t>(out, 2);
    put<std::uint16_t>(out, 16);
    out.write("data", 4);
    put<std::uint32_t>(out, frames * 2);
    // Sharing the amplitude among the tones keeps their sum within it even when all peaks meet:
    // two tones at amplitude 0.5 get 0.25 each. The list must not be empty, and an amplitude above
    // 1 could exceed 16 bits.
    const double scale = amplitude * 32767.0 / static_cast<double>(frequencies.size());
    for (std::uint32_t i = 0; i < frames; ++i) {
        double value = 0.0;
        for (double frequency : frequencies)
            value += std::sin(2.0 * std::numbers::pi * frequency * i / recordingRate);
        put<std::int16_t>(out, static_cast<std::int16_t>(std::lround(value * scale)));
    }
}

// The file name is the cache key: 440 Hz for half a second becomes tone-440hz-500ms.mp3, and an
// existing file is returned as it is. After changing how tones are made, delete the fixtures
// directory, or old files stay in use.
fs::path toneMp3(double frequency, double seconds)
{
    const fs::path directory = fs::path(MURK_BINARY_DIR) / "tests" / "audio-fixtures";
    fs::create_directories(directory);
    std::ostringstream name;
    name << "tone-" << frequency << "hz-" << std::lround(seconds * 1000.0) << "ms.mp3";
    const fs::path mp3 = directory / name.str();
    if (fs::exists(mp3))
        return mp3;
    // Tests run in parallel processes: build under a private name, then rename into place.
    std::string unique = ".";
    unique += std::to_string(getpid());
    const fs::path wav = directory / (name.str() + unique + ".wav");
    const fs::path partial = directory / (name.str() + unique + ".part");
    writeToneWav(wav, {frequency}, seconds);
    const bool encoded = run({"lame", "--quiet", "-b", "128", wav.string(), partial.string()});
    fs::remove(wav);
    if (!encoded) {
        ADD_FAILURE() << "lame could not encode " << wav;
        // The failure is recorded but the test goes on, with a path to a file this call did not
        // create.
        return mp3;
    }
    // A rename within one directory is atomic, so other processes see either no file or a complete
    // one. If two build the same tone, the later rename replaces the earlier file.
    fs::rename(partial, mp3);
    return mp3;
}

// The process id keeps parallel test processes apart. Ids get reused, so anything left under the
// same name is cleared first.
ScratchDirectory::ScratchDirectory(const std::string& name)
    : path_(fs::path(MURK_BINARY_DIR) / "tests" / "audio-scratch" / (name + "." + std::to_string(getpid())))
{
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    // A failed test keeps its files for inspection. The error_code overload stops a failed removal
    // from throwing out of the destructor.
    std::error_code ignored;
    if (!testing::Test::HasFailure())
        fs::remove_all(path_, ignored);
}

namespace {

// The settings this process's OpenAL Soft was given, empty until a test chooses.
bool claimBackend(const std::string& settings)
{
    // The first claim wins for the life of the process. Repeating it succeeds; a different one
    // returns false, and the callers then leave the environment untouched.
    static std::string claimed;
    if (claimed.empty())
        claimed = settings;
    return claimed == settings;
}

} // namespace

bool useNullBackend()
{
    if (!claimBackend("null"))
        return false;
    unsetenv("ALSOFT_CONF");
    setenv("ALSOFT_DRIVERS", "null", 1);
    return true;
}

bool useNoBackend()
{
    if (!claimBackend("none"))
        return false;
    unsetenv("ALSOFT_CONF");
    // OpenAL Soft tries only the drivers listed here, and none has this name, so no device can be
    // opened.
    setenv("ALSOFT_DRIVERS", "murkhollow-no-such-driver", 1);
    return true;
}

bool useWaveBackend(const fs::path& directory, fs::path& recording)
{
    const fs::path file = directory / "recording.wav";
    // The path is part of the claim, so a second recording to another directory in the same
    // process is refused and recording stays unset.
    if (!claimBackend("wave " + file.string()))
        return false;
    const fs::path conf = directory / "alsoft.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // environment points to it.
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\nfrequency=" << recordingRate
                        << "\ndither=false\n[wave]\nfile=" << file.string() << "\n";
    // The driver list in the environment beats the one in the file.
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    recording = file;
    return true;
}

std::vector<std::int16_t> readWavSamples(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not a WAV file";
        return samples;
    }
    // Chunks follow the 12 byte RIFF header, each with a 4 byte id, a 4 byte size and a body.
    // Unknown chunks are skipped. The search ends at the first data chunk, so the format is
    // checked only if its chunk comes earlier.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = readU32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            const auto channels = bytes[at + 10] | (bytes[at + 11] << 8);
            const auto bits = bytes[at + 22] | (bytes[at + 23] << 8);
            if (channels != 1 || bits != 16) {
                ADD_FAILURE() << path << " is not mono 16-bit";
                return samples;
            }
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // A recording cut short keeps its placeholder size: take what is there.
            std::size_t length = bytes.size() - (at + 8);
            if (size != 0 && size < length)
                length = size;
            // Whole samples only: an odd last byte is dropped.
            samples.resize(length / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        // Chunk bodies are padded to an even length, and the size leaves the padding out: a size
        // of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << path << " has no data chunk";
    return samples;
}

// Splits the samples into 10 ms windows and calls a window loud when its RMS exceeds 2% of full
// scale, about 655. Times are thus exact to 10 ms, and an incomplete last window is ignored.
AudibleSpan audibleSpan(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t window = recordingRate / 100;
    constexpr double threshold = 0.02 * 32767.0;
    AudibleSpan span;
    double quietSince = -1.0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        const bool loud = std::sqrt(sum / window) > threshold;
        const double t = static_cast<double>(start) / recordingRate;
        if (loud) {
            if (!span.heard())
                span.begin = t;
            else if (quietSince >= 0.0)
                span.longestGap = std::max(span.longestGap, t - quietSince);
            quietSince = -1.0;
            span.end = t + 0.01;
        } else if (span.heard() && quietSince < 0.0) {
            // Only the start of a silence is noted; it counts as a gap once sound returns. Quiet
            // from 0.50 s and loud again at 0.70 s gives a gap of 0.2 s, while silence after the
            // last sound is never counted.
            quietSince = t;
        }
    }
    return span;
}

double toneLevel(const std::vector<std::int16_t>& samples, double frequency, double beginSeconds, double endSeconds)
{
    // Goertzel: the strength of one frequency without a whole spectrum.
    const auto begin = static_cast<std::size_t>(std::max(0.0, beginSeconds) * recordingRate);
    // The range is cut to the samples that exist, and an empty range gives 0.
    const auto end = std::min(samples.size(), static_cast<std::size_t>(endSeconds * recordingRate));
    if (end <= begin)
        return 0.0;
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / recordingRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const double current = samples[i] / 32767.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // Dividing by half the sample count turns the magnitude into an amplitude: a steady sine at
    // half of full scale gives about 0.5 over many cycles. Rounding can push the power slightly
    // below zero, hence the clamp before the root.
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

} // namespace audiotest
