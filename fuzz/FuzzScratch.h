// What every harness shares: a private scratch directory (the loaders read files, not memory)
// and a quiet stdout, so the game's status lines don't drown libFuzzer's own report on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The per-process scratch directory, with a trailing '/'; made on first use, removed at exit.
const std::string& scratchDirectory();

// Replaces the file at path with exactly these bytes.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// A broken promise of the code under test is a crash, so libFuzzer keeps the input.
void require(bool holds, const char* promise);

// Sends stdout to /dev/null unless MURK_FUZZ_VERBOSE is set.
void silenceStdout();

} // namespace fuzz
