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

// Writes all of bytes to an open descriptor. A descriptor that cannot take more yet (a
// non-blocking one: a terminal nobody reads) is waited for in poll(), which a caught signal
// ends: a stop request gives the write up instead of waiting for ever. Returns the reason it
// failed, or "".
std::string writeAll(int fd, const char* bytes, std::size_t size);

} // namespace core
