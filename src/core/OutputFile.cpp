#include "core/OutputFile.h"

#include "core/CheckedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {

namespace {

std::string outputError() { return std::strerror(errno); }

std::string problemWithOutput(const struct stat& info)
{
    if (S_ISFIFO(info.st_mode))
        return "is a FIFO";
    if (S_ISSOCK(info.st_mode))
        return "is a socket";
    if (S_ISDIR(info.st_mode))
        return "is a folder";
    return "";
}

} // namespace

std::string outputFileProblem(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return ""; // not there yet: opening it says what is wrong, if anything
    return problemWithOutput(info);
}

OutputFile::OutputFile(const std::string& path)
{
    // Not O_TRUNC: a file another game holds must not lose a byte to the one it refuses.
    // Non-blocking, so a FIFO without a reader fails here instead of waiting for one; the
    // descriptor stays so, and write() waits in poll(), which a caught signal interrupts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error_ = errno == ENXIO ? "is a FIFO or a socket nobody reads" : errno == EISDIR ? "is a folder" : outputError();
        return;
    }
    fd_ = fd;
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        error_ = outputError();
    else
        error_ = problemWithOutput(info);
    if (error_.empty() && S_ISREG(info.st_mode)) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            error_ = errno == EWOULDBLOCK ? "another murkhollow is writing it" : outputError();
        else if (::ftruncate(fd_, 0) != 0)
            error_ = outputError();
    }
    if (!error_.empty()) {
        ::close(fd_);
        fd_ = -1;
    }
}

OutputFile::~OutputFile() { close(); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_))
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

std::string OutputFile::write(const std::string& bytes)
{
    if (fd_ < 0)
        return error_.empty() ? "is not open" : error_;
    return writeAll(fd_, bytes.data(), bytes.size());
}

std::string OutputFile::sync()
{
    struct stat info {};
    // Only a regular file has a disk to reach; a device may refuse fsync.
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && ::fsync(fd_) != 0)
        return outputError();
    return "";
}

std::string OutputFile::close()
{
    if (fd_ < 0)
        return "";
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? "" : outputError();
}

int OutputFile::release()
{
    if (fd_ >= 0) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    return std::exchange(fd_, -1);
}

std::string writeWholeFile(const std::string& path, const std::string& bytes)
{
    OutputFile file(path);
    if (!file.isOpen())
        return file.error();
    if (std::string why = file.write(bytes); !why.empty())
        return why;
    if (std::string why = file.sync(); !why.empty())
        return why;
    return file.close();
}

} // namespace core
