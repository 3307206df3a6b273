// Files read and written with every step checked. A path that is a folder, a FIFO or a device
// is refused before anything blocks on it, and a file is refused by its size before a byte is
// read, so no asset can hang start-up or fill memory.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// Nothing the game ships comes near this; a bigger file is damaged or hostile.
inline constexpr std::uint64_t MaxAssetBytes = 64ull << 20;

struct FileRead {
    std::string bytes;
    std::string error; // empty when the whole file was read
    bool ok() const { return error.empty(); }
};

// The whole of a regular file of at most maxBytes.
FileRead readRegularFile(const std::string& path, std::uint64_t maxBytes = MaxAssetBytes);

// Why path cannot be read as a regular file of at most maxBytes, or "" when it can; for
// libraries that open files themselves.
std::string regularFileProblem(const std::string& path, std::uint64_t maxBytes = MaxAssetBytes);

// Writes bytes to path (created or truncated), checked to the last byte and the close.
// Returns the reason it failed, or "".
std::string writeWholeFile(const std::string& path, const std::string& bytes);

// Writes all of bytes to an open descriptor, retrying after interruptions. Returns the reason
// it failed, or "".
std::string writeAll(int fd, const char* bytes, std::size_t size);

} // namespace core
