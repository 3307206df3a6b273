/*
 * Rebases relative option paths on the starting folder and switches the process to the data
 * folder; startFolder has to be absolute, or the rebased paths would move with that switch.
 */
#include "app/DataFolder.h"

#include <system_error>

namespace fs = std::filesystem;

void anchorPathOptions(RunOptions& options, const fs::path& startFolder)
{
    for (std::string* path : {&options.screenshotPath, &options.inputPath, &options.tracePath, &options.recordPath,
                              &options.replayPath, &options.settingsPath, &options.recordsPath}) {
        // An empty path stays empty; joined, it would become the folder itself.
        if (!path->empty() && fs::path(*path).is_relative())
            *path = (startFolder / *path).string();
    }
}

std::string enterDataFolder(const std::string& dataDir)
{
    std::error_code ec;
    if (!fs::is_directory(fs::path(dataDir) / "assets", ec))
        return "no assets folder in it";
    fs::current_path(dataDir, ec);
    return ec ? ec.message() : std::string();
}
