// Helpers for the audio tests: tone files made at test time (a WAV of our own, encoded by the
// lame program), OpenAL Soft pointed at a backend through the environment, and a reader and a
// few measures for the wave backend's recordings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace audiotest {

inline constexpr int recordingRate = 44100;

// Both ways a file can be held: decoded whole into one buffer, or streamed by the feeder.
struct PlayPath {
    const char* name;
    double streamLongerThanSeconds;
};
inline constexpr PlayPath playPaths[] = {{"decoded whole", 60.0}, {"streamed", 0.0}};

inline void PrintTo(const PlayPath& path, std::ostream* out) { *out << path.name; }

// Writes a mono 16-bit WAV holding the sum of sines at the given frequencies.
void writeToneWav(const std::filesystem::path& path, const std::vector<double>& frequencies, double seconds,
                  double amplitude = 0.25);

// An MP3 of a tone, made once and kept in the build tree for later test runs.
std::filesystem::path toneMp3(double frequency, double seconds);

// A fresh, empty directory for one test, removed afterwards unless the test failed (its
// recording is then left to listen to).
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// OpenAL Soft reads its backend settings once per process, when the first device opens. So
// each of these chooses the settings for the whole process and returns false, changing
// nothing, when the process already runs with other ones: the test cannot run here and says
// so (ctest gives every test a process of its own; so does --gtest_filter with one test).
#define MURK_SKIP_UNLESS_BACKEND(chosen) \
    if (!(chosen))                       \
    GTEST_SKIP() << audiotest::ownProcessNote

inline constexpr const char* ownProcessNote =
    "needs OpenAL Soft settings of its own, and this process already opened a device with others: "
    "run it in a process of its own (ctest does; or --gtest_filter=<this test>)";

// OpenAL Soft's null backend: a device that plays nothing.
[[nodiscard]] bool useNullBackend();
// A backend name that does not exist, so no device opens.
[[nodiscard]] bool useNoBackend();
// OpenAL Soft's wave backend, recording mono 16-bit 44.1 kHz into `recording` (in directory)
// in real time. The file is complete once the engine that opened the device is destroyed.
[[nodiscard]] bool useWaveBackend(const std::filesystem::path& directory, std::filesystem::path& recording);

// The samples of a mono 16-bit WAV file.
std::vector<std::int16_t> readWavSamples(const std::filesystem::path& path);

// Where sound is heard in a recording, in seconds from its start, judged in 10 ms windows.
struct AudibleSpan {
    double begin = -1.0;
    double end = -1.0;
    double longestGap = 0.0; // the longest quiet stretch between begin and end
    bool heard() const { return begin >= 0.0; }
    double length() const { return end - begin; }
};
AudibleSpan audibleSpan(const std::vector<std::int16_t>& samples);

// The amplitude (0..1 of full scale) of one frequency in samples [beginSeconds, endSeconds).
double toneLevel(const std::vector<std::int16_t>& samples, double frequency, double beginSeconds, double endSeconds);

} // namespace audiotest
