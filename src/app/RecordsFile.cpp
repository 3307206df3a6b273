#include "app/RecordsFile.h"

#include "app/PlayerFolders.h"
#include "core/CheckedFile.h"
#include "core/FileReplacement.h"
#include "core/PrintableText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A records file is a few lines; anything near this is not one.
constexpr std::uint64_t MaxRecordsBytes = 64 * 1024;

} // namespace

std::string defaultRecordsPath() { return playerDataFile("records"); }

LoadedRecords loadRecords(const std::string& path)
{
    LoadedRecords loaded;
    const std::string shown = core::printableText(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return loaded;
    const core::FileRead read = core::readRegularFile(path, MaxRecordsBytes);
    std::string why = read.error;
    if (read.ok()) {
        const ParsedRecords parsed = parseRecords(read.bytes);
        if (parsed.error.empty()) {
            loaded.records = parsed.records;
            return loaded;
        }
        why = parsed.error;
    }
    // Only a file that was read and found wrong is set aside: one that could not be read at
    // all (no permission, a folder in its place) stays as it is and no records are kept.
    if (!read.ok()) {
        loaded.usable = false;
        loaded.notice = "Records file '" + shown + "' cannot be read (" + why + "); no records are kept this time";
        return loaded;
    }
    const std::string aside = path + ".bad";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        loaded.usable = false;
        loaded.notice = "Records file '" + shown + "' is damaged (" + why + ") and cannot be set aside ("
            + std::strerror(errno) + "); no records are kept this time";
        return loaded;
    }
    loaded.notice = "Records file '" + shown + "' is damaged (" + why + "); kept as '" + shown + ".bad', starting new records";
    return loaded;
}

namespace {

std::string makeFolderFor(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        return "";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return ec ? "cannot make folder '" + core::printableText(folder.string()) + "': " + ec.message() : "";
}

} // namespace

RecordsUpdate addToRecordsFile(const std::string& path, const GameResult& result)
{
    RecordsUpdate update;
    update.result = result;
    if (update.error = makeFolderFor(path); !update.error.empty())
        return update;
    core::FileReplacement file(path);
    if (update.error = file.error(); !update.error.empty())
        return update;
    const core::FileRead current = file.current(MaxRecordsBytes);
    if (update.error = current.error; !update.error.empty())
        return update;
    const ParsedRecords parsed = parseRecords(current.bytes);
    // No bytes: the file is not there (yet, or any more), and this game starts it.
    if (!current.bytes.empty() && !parsed.error.empty()) {
        update.error = "it was damaged since the game started (" + parsed.error + ")";
        return update;
    }
    update.records = current.bytes.empty() ? PlayerRecords{} : parsed.records;
    update.result = addResult(update.records, result);
    update.error = file.replace(recordsText(update.records));
    return update;
}
