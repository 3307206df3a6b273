// A file the player owns (settings, records) rewritten whole or not at all. The new bytes go
// to a file of their own beside it, reach the disk, and only then take its name, so a full disk
// or a folder that cannot be written leaves the old file as it was, never cut mid-line. Writers
// take turns: each holds a lock from before it reads what is there until its new file has the
// name, so two writing at once never lose each other's changes.
#pragma once

#include "core/CheckedFile.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace core {

class FileReplacement {
public:
    // Takes the writers' turn for path, waiting up to `wait` for another writer to finish;
    // error() says why not. A symbolic link (a settings file kept with the player's dotfiles)
    // stays a link: the file at its end is replaced.
    explicit FileReplacement(const std::string& path, std::chrono::milliseconds wait = std::chrono::seconds(2));
    // A replacement not made leaves nothing behind.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Why the turn could not be taken, or "".
    const std::string& error() const { return error_; }
    // The file as it is now, read in our turn; no bytes and no error when there is none yet.
    FileRead current(std::uint64_t maxBytes) const;
    // Gives the file these bytes, keeping its permissions; the reason it could not, or "" once
    // they are on the disk under its name. Once only.
    std::string replace(const std::string& bytes);

private:
    std::string target_;    // the file itself
    std::string temporary_; // beside it: the new bytes until they take its name, and our lock
    int fd_ = -1;           // the temporary file, locked
    std::string error_;
};

} // namespace core
