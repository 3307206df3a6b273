// A temporary working directory for the real game binary: assets/ holds links to the
// project's asset folders plus a settings.ini of the test's own (a small window is cheap
// under software OpenGL).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

class GameDir {
public:
    explicit GameDir(const std::string& settingsIni);
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& relative) const { return path_ / relative; }
    // Replaces a linked asset folder by a real copy, so a test can damage files in it.
    void copyAssetFolder(const std::string& folder);
    void writeFile(const std::string& relative, const std::string& content);

private:
    std::filesystem::path path_;
};

// [window] lines that draw today's full-quality picture on any driver: software GL would
// otherwise choose dynamic resolution and the chain bloom, and a scale that follows the
// machine's speed makes pictures no test can compare.
extern const std::string FullQuality;

// [window] lines that draw the same picture on every run and driver at the least cost: the whole
// scale with the chain bloom, which software GL plays with. The full bloom doubles the cost of a
// small window's frame under software GL; a test of its picture asks for FullQuality.
extern const std::string SteadyQuality;

// Settings for a small windowed game, at steady quality.
std::string smallWindowSettings(int width = 320, int height = 200);

// Environment that selects software OpenGL and keeps Mesa's cache in the build tree; the
// player's settings and records are never the real home's.
std::map<std::string, std::string> softwareGlEnv();

// The same, with the records kept in dir's own data/ folder: each game's records are its test's.
std::map<std::string, std::string> gameEnv(const GameDir& dir);

} // namespace testsupport

#include "support/Process.h"

namespace testsupport {

// Runs the real game binary in dir with software OpenGL and silent sound.
ProcessResult runGame(const GameDir& dir, std::vector<std::string> args,
                      const std::map<std::string, std::string>& extraEnv = {}, double timeoutSeconds = 300.0);

// Counts the lines of output equal to text.
int countLines(const std::string& output, const std::string& text);

} // namespace testsupport
