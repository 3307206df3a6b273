// A file the game writes as it goes (a trace, a recording, a screenshot), held for as long as
// it is written. It is opened without blocking and refused when it is a folder, a FIFO or a
// socket: nobody may ever read one, and a write would wait for ever. A regular file is locked
// for this process alone before it is emptied, so a second game naming it fails at once
// instead of cutting the first one's lines. A device (/dev/null, a terminal) is written as it
// is and never locked: every program shares it.
#pragma once

#include <string>

namespace core {

// Why path cannot be an output ("is a FIFO", "is a socket", "is a folder"), or "" when it can
// (a regular file, a device, or nothing yet); for an output written only at the end, checked
// at start.
std::string outputFileProblem(const std::string& path);

class OutputFile {
public:
    // Opens path for writing, creating it; once it is locked, a regular file is emptied.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Why it could not be opened, or "".
    const std::string& error() const { return error_; }

    // Writes all of bytes; the reason it could not, or "". A write that has to wait for a
    // slow device gives up when a caught signal (a stop request) arrives meanwhile.
    std::string write(const std::string& bytes);
    // Makes what was written reach the disk; a full disk or a lost network share shows here.
    std::string sync();
    // Closes the file (the lock goes with it); the reason the close failed, or "".
    std::string close();
    // Hands the descriptor, lock and all, to a caller who writes through stdio, which takes a
    // write that would wait for an error: it is made blocking again.
    int release();

private:
    int fd_ = -1;
    std::string error_;
};

// Writes bytes to the output at path whole, checked to the last byte, the disk and the close.
// Returns the reason it failed, or "".
std::string writeWholeFile(const std::string& path, const std::string& bytes);

} // namespace core
