#include "core/FileReplacement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace core {

namespace fs = std::filesystem;

namespace {

constexpr const char* AnotherWriter = "another murkhollow is writing it";

std::string replacementError() { return std::strerror(errno); }

// The file a path names in the end. A dangling link is replaced like a missing file.
fs::path endOfLinks(const std::string& path)
{
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec)
            return resolved;
    }
    return path;
}

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

// The temporary file is also the lock. It has a fixed name, so the writers of one file find
// the same one; a writer that died leaves it behind, unlocked, for the next to take over.
FileReplacement::FileReplacement(const std::string& path, std::chrono::milliseconds wait)
{
    const fs::path target = endOfLinks(path);
    target_ = target.string();
    temporary_ = (target.parent_path() / ("." + target.filename().string() + ".writing")).string();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              0644);
        if (fd < 0) {
            error_ = replacementError();
            return;
        }
        bool locked = false;
        int lockError = 0;
        for (;;) {
            locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            lockError = errno;
            if (locked || lockError != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!locked) {
            ::close(fd);
            error_ = lockError == EWOULDBLOCK ? AnotherWriter : std::strerror(lockError);
            return;
        }
        // The file is ours only while it still has the name: the writer we waited for may have
        // renamed it into place, or removed it, in the meantime.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(temporary_.c_str(), &named) == 0 && sameInode(held, named)) {
            if (!S_ISREG(held.st_mode)) {
                ::close(fd);
                error_ = "'" + temporary_ + "' is not a regular file";
                return;
            }
            fd_ = fd;
            return;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = AnotherWriter;
            return;
        }
    }
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0) {
        ::unlink(temporary_.c_str());
        ::close(fd_);
    }
}

FileRead FileReplacement::current(std::uint64_t maxBytes) const
{
    struct stat info {};
    if (::stat(target_.c_str(), &info) != 0 && errno == ENOENT)
        return {};
    return readRegularFile(target_, maxBytes);
}

std::string FileReplacement::replace(const std::string& bytes)
{
    if (fd_ < 0)
        return error_.empty() ? "replaced already" : error_;
    std::string why;
    if (::ftruncate(fd_, 0) != 0)
        why = replacementError();
    if (why.empty())
        why = writeAll(fd_, bytes.data(), bytes.size());
    if (why.empty()) {
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) {
            // The player's own permissions (and, writing as root, owner) go with the new bytes.
            ::fchmod(fd_, old.st_mode & 07777);
            if (::geteuid() == 0 && ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                // Then the new file is root's; the player's bytes matter more than its owner.
            }
        }
        // The bytes reach the disk before the name moves: a crash leaves the old file or the new.
        if (::fsync(fd_) != 0)
            why = replacementError();
    }
    if (why.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        why = replacementError();
    if (!why.empty()) {
        ::unlink(temporary_.c_str());
        ::close(fd_);
        fd_ = -1;
        return why;
    }
    // The rename itself reaches the disk with the folder's entry.
    const std::string folder = fs::path(target_).parent_path().string();
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    // Closing drops the lock; the name is the new file's now, so nothing is removed.
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 ? "" : replacementError();
}

} // namespace core
