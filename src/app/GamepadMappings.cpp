#include "app/GamepadMappings.h"

#include "app/PlayerFolders.h"
#include "core/CheckedFile.h"
#include "core/Log.h"
#include "core/PrintableText.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A database of every pad there is stays far below this.
constexpr std::uint64_t MaxMappingsBytes = 4u << 20;

// GLFW's verdict on one line, heard without its error callback, which would print a second,
// vaguer line about it.
bool glfwTakesMapping(const std::string& line)
{
    const GLFWerrorfun previous = glfwSetErrorCallback(nullptr);
    glfwGetError(nullptr);
    const bool taken = glfwUpdateGamepadMappings(line.c_str()) == GLFW_TRUE && glfwGetError(nullptr) == GLFW_NO_ERROR;
    glfwSetErrorCallback(previous);
    return taken;
}

} // namespace

std::vector<std::string> applyGamepadMappings(const std::string& text, const std::string& source)
{
    std::vector<std::string> refused;
    std::istringstream lines(text);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // A NUL would end the line early for GLFW and let a cut mapping through.
        // GLFW skips a line that does not start with a GUID as if it were a comment.
        const bool guid = line.size() > 32 && line[32] == ','
            && std::all_of(line.begin(), line.begin() + 32, [](unsigned char c) { return std::isxdigit(c); });
        if (!guid || line.find('\0') != std::string::npos || !glfwTakesMapping(line))
            refused.push_back("Ignoring gamepad mapping (" + source + " line " + std::to_string(lineNumber)
                              + "): '" + core::printableStart(line, 120) + "'");
    }
    return refused;
}

std::string userGamepadMappingsPath() { return playerConfigFile("gamecontrollerdb.txt"); }

void loadGamepadMappings()
{
    if (const char* environment = std::getenv("SDL_GAMECONTROLLERCONFIG"))
        for (const std::string& line : applyGamepadMappings(environment, "SDL_GAMECONTROLLERCONFIG"))
            core::printLine(line);
    const std::string path = userGamepadMappingsPath();
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return;
    const core::FileRead file = core::readRegularFile(path, MaxMappingsBytes);
    if (!file.ok()) {
        core::printLine("Ignoring gamepad mappings '" + core::printableText(path) + "': " + file.error);
        return;
    }
    for (const std::string& line : applyGamepadMappings(file.bytes, core::printableText(path)))
        core::printLine(line);
}
