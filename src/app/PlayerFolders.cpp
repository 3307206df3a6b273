/*
 * Puts together the paths of the player's files from the environment alone, read afresh on each
 * call; no folder is made and no file looked for.
 */
#include "app/PlayerFolders.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string playerFile(const char* variable, const fs::path& belowHome, const char* name)
{
    const char* base = std::getenv(variable);
    // An empty variable is not absolute either, so it falls through to HOME.
    if (base && fs::path(base).is_absolute())
        return (fs::path(base) / "murkhollow" / name).string();
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return (fs::path(home) / belowHome / "murkhollow" / name).string();
    return "";
}

} // namespace

std::string playerConfigFile(const char* name) { return playerFile("XDG_CONFIG_HOME", ".config", name); }

std::string playerDataFile(const char* name) { return playerFile("XDG_DATA_HOME", fs::path(".local") / "share", name); }
