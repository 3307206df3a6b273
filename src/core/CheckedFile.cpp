/*
 * Checks and reads whole regular files, and writes buffers out completely. Both checks share
 * problemWith(), one on a path and one on an open descriptor. Failures come back as text, with an
 * empty string for success, so callers test for emptiness rather than catch an exception.
 */
#include "core/CheckedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

std::string problemWith(const struct stat& info, std::uint64_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    return "";
}

// Reads errno, so call it before anything else can change it.
std::string systemError() { return std::strerror(errno); }

// Owns the descriptor, so each early return in readRegularFile() closes it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string regularFileProblem(const std::string& path, std::uint64_t maxBytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return systemError();
    return problemWith(info, maxBytes);
}

FileRead readRegularFile(const std::string& path, std::uint64_t maxBytes)
{
    FileRead result;
    // Non-blocking, so that opening a FIFO nobody writes to returns at once.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        result.error = systemError();
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // has since moved to another.
    if (::fstat(fd.get(), &info) != 0) {
        result.error = systemError();
        return result;
    }
    if (result.error = problemWith(info, maxBytes); !result.ok())
        return result;
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // A file that grows while it is read is cut at maxBytes + 1, which counts as too big.
    for (;;) {
        // read() with no room returns 0, which would look like the end of the file. A 100-byte
        // file fills 100 bytes, grows to 4196, reads 0 and is trimmed back to 100.
        if (filled == result.bytes.size()) {
            if (filled > maxBytes)
                break;
            result.bytes.resize(filled + 4096);
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = systemError();
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    result.bytes.resize(filled);
    // Catches growth after the size check; the bytes are dropped so an error never comes with
    // partial data.
    if (filled > maxBytes) {
        result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
    }
    return result;
}

std::string writeAll(int fd, const char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Unlike write(), poll() is never restarted after a signal handler has run.
            pollfd ready{fd, POLLOUT, 0};
            // No timeout: this waits until the descriptor is ready or has failed, or a signal
            // handler runs, which returns the EINTR text to the caller.
            if (::poll(&ready, 1, -1) < 0)
                return systemError();
            // If poll() woke for an error rather than for room, the next write() reports it.
            continue;
        }
        if (n < 0)
            return systemError();
        if (n == 0)
            return "nothing could be written";
        done += static_cast<std::size_t>(n);
    }
    return "";
}

} // namespace core
