/*
 * Stores a track as a 16-bit PCM WAV and has the external lame program compress it. encodeMp3
 * drives the sequence: writeWav fills a temporary file, run starts lame and blocks until it ends,
 * and only then is the WAV deleted. If lame fails, the exception skips that deletion, so the WAV
 * stays in the scratch folder for the caller to clear.
 */
#include "Mp3Encoder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace assetgen {
namespace {

void put16(std::ofstream& out, std::uint16_t v)
{
    // Low byte first whatever the host's byte order, as WAV requires: 0x1234 is written as 34 12.
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

// Runs a program with an argument vector (no shell) and fails unless it exits with 0.
void run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // These pointers borrow the strings' storage, so args must stay alive and unchanged until the
    // spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + args[0] + " (install the Debian package 'lame')");
    }
    int status = 0;
    // The exit code means something only after a normal exit, so death by signal is tested first.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " failed on " + args[args.size() - 2]);
    }
}

} // namespace

void writeWav(const Track& track, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    const auto channels = static_cast<std::uint16_t>(track.channels.size());
    const auto dataBytes = static_cast<std::uint32_t>(track.frames() * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 + 24 + 8 header bytes plus the samples, so
    // 1000 stereo frames give 36 + 4000.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * channels * 2u);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::size_t i = 0; i < track.frames(); ++i) {
        for (const Samples& s : track.channels) {
            // Clamping first keeps loud samples from wrapping round to the opposite sign; -0.5
            // becomes -16384.
            const long v = std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f);
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }
}

void encodeMp3(const Track& track, const std::filesystem::path& out, int kbps, const std::filesystem::path& scratch)
{
    const std::filesystem::path wav = scratch / (out.stem().string() + ".wav");
    writeWav(track, wav);
    std::filesystem::create_directories(out.parent_path());
    run({"lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", std::to_string(kbps), "--resample", "44.1",
         "-m", track.channels.size() == 1 ? "m" : "j", wav.string(), out.string()});
    std::filesystem::remove(wav);
}

} // namespace assetgen
