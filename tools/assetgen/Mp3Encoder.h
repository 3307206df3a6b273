#pragma once
// Turns a synthesised track into an MP3 with Debian's `lame`, through a 16-bit WAV file.
#include "Synth.h"

#include <filesystem>

namespace assetgen {

void writeWav(const Track& track, const std::filesystem::path& path);

// Encodes at 44.1 kHz, constant `kbps`; stereo tracks as joint stereo. `scratch` holds the WAV.
void encodeMp3(const Track& track, const std::filesystem::path& out, int kbps, const std::filesystem::path& scratch);

} // namespace assetgen
