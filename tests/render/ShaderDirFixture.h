// Shader files read from a working directory: either the project's own assets, or a small
// scratch tree of hand-written GLSL files that shows one fault.
#pragma once

#include <filesystem>
#include <map>
#include <string>

// Changes the working directory for its lifetime.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh directory under the build tree holding assets/shader/<name> for each file given.
std::filesystem::path makeShaderDir(const std::string& testName, const std::map<std::string, std::string>& files);

// The project source tree, whose assets/shader holds the game's programs.
std::filesystem::path projectDir();
