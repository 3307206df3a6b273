/*
 * Gives tests a scratch shader tree or the project's own, plus a guard that saves the working
 * directory before switching and restores it when destroyed.
 */
#include "ShaderDirFixture.h"

#include <fstream>

namespace fs = std::filesystem;

ScopedWorkingDir::ScopedWorkingDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }

ScopedWorkingDir::~ScopedWorkingDir() { fs::current_path(previous_); }

fs::path makeShaderDir(const std::string& testName, const std::map<std::string, std::string>& files)
{
    const fs::path root = fs::path(MURK_BINARY_DIR) / "test-scratch" / "render" / testName;
    // Clears leftovers from an earlier run; two tests sharing a testName would wipe each other's
    // files.
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "shader");
    for (const auto& [name, text] : files)
        std::ofstream(root / "assets" / "shader" / name) << text;
    return root;
}

fs::path projectDir() { return fs::path(MURK_SOURCE_DIR); }
