#include "support/GameDir.h"

#include "support/GameDisplay.h"

#include <fstream>
#include <iostream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
const char* AssetFolders[] = {"models", "textures", "fonts", "shader", "audio"};
}

GameDir::GameDir(const std::string& settingsIni)
{
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("murk-game-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_ / "assets");
    for (const char* folder : AssetFolders)
        fs::create_directory_symlink(fs::path(MURK_SOURCE_DIR) / "assets" / folder, path_ / "assets" / folder);
    writeFile("assets/settings.ini", settingsIni);
}

GameDir::~GameDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void GameDir::copyAssetFolder(const std::string& folder)
{
    const fs::path target = path_ / "assets" / folder;
    fs::remove(target);
    fs::copy(fs::path(MURK_SOURCE_DIR) / "assets" / folder, target, fs::copy_options::recursive);
}

void GameDir::writeFile(const std::string& relative, const std::string& content)
{
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << content;
}

const std::string FullQuality = "dynamic_resolution = off\nbloom_quality = full\n";
const std::string SteadyQuality = "dynamic_resolution = off\nbloom_quality = chain\n";

std::string smallWindowSettings(int width, int height)
{
    return "[window]\nwidth = " + std::to_string(width) + "\nheight = " + std::to_string(height)
        + "\ntitle = Murkhollow\nfullscreen = false\n" + SteadyQuality + "[camera]\nfov = 60\n";
}

std::map<std::string, std::string> softwareGlEnv()
{
    return {{"LIBGL_ALWAYS_SOFTWARE", "true"},
            {"GALLIUM_DRIVER", "llvmpipe"},
            {"LP_NUM_THREADS", "2"},
            {"MESA_SHADER_CACHE_DIR", std::string(MURK_BINARY_DIR) + "/mesa-cache"},
            {"ALSOFT_DRIVERS", "null"},
            // Never the player's own settings: a folder no test writes a murkhollow/ into.
            {"XDG_CONFIG_HOME", std::string(MURK_BINARY_DIR) + "/no-player-config"},
            // A run that names no folder of its own keeps its records here, never in the home.
            {"XDG_DATA_HOME", std::string(MURK_BINARY_DIR) + "/no-player-data"}};
}

std::map<std::string, std::string> gameEnv(const GameDir& dir)
{
    std::map<std::string, std::string> env = softwareGlEnv();
    env["XDG_DATA_HOME"] = dir.file("data").string();
    return env;
}

} // namespace testsupport

namespace testsupport {

ProcessResult runGame(const GameDir& dir, std::vector<std::string> args, const std::map<std::string, std::string>& extraEnv,
                      double timeoutSeconds)
{
    ProcessSpec launch;
    launch.program = MURK_GAME_BINARY;
    launch.args = std::move(args);
    launch.workingDirectory = dir.path().string();
    launch.env = gameEnv(dir);
    for (const auto& [k, v] : extraEnv)
        launch.env[k] = v;
    launch.timeoutSeconds = timeoutSeconds;
    ProcessResult result = runOnGameDisplay(launch);
#if defined(__SANITIZE_ADDRESS__)
    // On a loaded machine LeakSanitizer's own tracer now and then crashes while it stops the
    // process's threads at exit ("Tracer caught signal 11"): no leak found, none looked for.
    // That run is played once more, and the second must pass its leak check; a leak report
    // ("detected memory leaks") is never retried.
    if (result.exitCode != 0 && result.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos) {
        std::cerr << "LeakSanitizer's tracer crashed at the game's exit; playing the run once more\n";
        result = runOnGameDisplay(launch);
    }
#endif
    return result;
}

int countLines(const std::string& output, const std::string& text)
{
    int n = 0;
    std::size_t start = 0;
    while (start <= output.size()) {
        const auto end = output.find('\n', start);
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line == text)
            ++n;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return n;
}

} // namespace testsupport
