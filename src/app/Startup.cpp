/*
 * Settles what a run needs before the game starts. runCommandLine either returns an exit code (0
 * for work done, 2 for a command line that does not parse, 1 for another failure) or nullopt, and
 * then the game goes on with the options it filled in. loadPlayerSettings layers the settings
 * files and also supplies the values --write-settings stores. The data folder comes before both,
 * because the shipped settings are opened by a relative path.
 */
#include "app/Startup.h"

#include "app/DataFolder.h"
#include "app/OutputPaths.h"
#include "app/UserSettings.h"
#include "core/Console.h"
#include "core/Log.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* Version = "0.1.0";

} // namespace

std::optional<int> runCommandLine(const std::vector<std::string>& args, RunOptions& options)
{
    const ParsedOptions parsed = parseRunOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "murkhollow: %s\n%s", parsed.error.c_str(), runOptionsHelp().c_str());
        return 2;
    }
    options = parsed.options;
    if (options.showHelp) {
        std::printf("%s", runOptionsHelp().c_str());
        return 0;
    }
    if (options.showVersion) {
        std::printf("murkhollow %s\n", Version);
        return 0;
    }
    if (!options.dataDir.empty()) {
        std::error_code ec;
        // The starting folder is read and handed on before enterDataFolder runs, so that relative
        // paths from the command line can be tied to it.
        anchorPathOptions(options, std::filesystem::current_path(ec));
        if (const std::string why = enterDataFolder(options.dataDir); !why.empty()) {
            core::printLine("ERROR: Cannot use data folder '" + options.dataDir + "': " + why);
            return 1;
        }
    }

    if (options.writeSettings) {
        const std::string path = options.settingsPath.empty() ? userSettingsPath() : options.settingsPath;
        if (path.empty()) {
            core::printLine("ERROR: Cannot write settings: neither XDG_CONFIG_HOME nor HOME names a folder");
            return 1;
        }
        if (const std::string why = refusedSettingsTarget(options, path); !why.empty()) {
            core::printLine("ERROR: " + why);
            return 1;
        }
        if (const std::string why = writeSettingsFile(loadPlayerSettings(options), path); !why.empty()) {
            core::printLine("ERROR: Failed to write settings '" + path + "': " + why);
            return 1;
        }
        core::printLine("Settings written to '" + path + "'");
        return 0;
    }
    return std::nullopt;
}

Settings loadPlayerSettings(const RunOptions& options)
{
    Settings settings;
    loadSettings(settings, "assets/settings.ini");
    if (!options.settingsPath.empty())
        loadSettings(settings, options.settingsPath);
    else if (const std::string own = userSettingsPath(); !own.empty())
        loadSettings(settings, own, MissingSettings::Silent);
    return settings;
}

int failStartup(const std::string& reason)
{
    // glfwTerminate destroys any window still open, so none is left hanging while the key press is
    // awaited.
    glfwTerminate();
    core::printLine("ERROR: " + reason);
    core::waitForKeyIfInteractive();
    return 1;
}
