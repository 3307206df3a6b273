#include "app/OutputPaths.h"

#include "app/UserSettings.h"
#include "core/OutputFile.h"
#include "core/PrintableText.h"

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct NamedFile {
    std::string path;
    std::string what; // how the player named it
};

enum class OwnSettings { Input, Target };

// Every file the run reads that a player could name as an output: the settings of both layers
// (the player's own unless they are what is written), the script, the recording.
std::vector<NamedFile> runInputs(const RunOptions& options, OwnSettings own = OwnSettings::Input)
{
    std::vector<NamedFile> inputs{{"assets/settings.ini", "the game's settings, assets/settings.ini"}};
    if (own == OwnSettings::Input) {
        if (!options.settingsPath.empty())
            inputs.push_back({options.settingsPath, "the settings file --settings reads"});
        else if (std::string path = userSettingsPath(); !path.empty())
            inputs.push_back({std::move(path), "your settings file"});
    }
    if (!options.inputPath.empty())
        inputs.push_back({options.inputPath, "the input script --input reads"});
    if (!options.replayPath.empty())
        inputs.push_back({options.replayPath, "the recording --replay plays"});
    return inputs;
}

// One file under two names: the same inode (a hard link, a symbolic link, another spelling), or,
// before either exists, the same path once made absolute. A device is shared by design
// (--trace /dev/null --record /dev/null) and never the same file as anything.
bool sameFile(const std::string& a, const std::string& b)
{
    struct stat infoA {};
    struct stat infoB {};
    const bool aThere = ::stat(a.c_str(), &infoA) == 0;
    const bool bThere = ::stat(b.c_str(), &infoB) == 0;
    if (aThere && bThere)
        return S_ISREG(infoA.st_mode) && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (aThere || bThere)
        return false;
    std::error_code errorA;
    std::error_code errorB;
    const fs::path absoluteA = fs::weakly_canonical(a, errorA);
    const fs::path absoluteB = fs::weakly_canonical(b, errorB);
    return !errorA && !errorB && absoluteA == absoluteB;
}

// Why the file cannot be the output failing names, or "" when it can.
std::string clash(const std::string& path, const std::vector<NamedFile>& taken)
{
    if (std::string why = core::outputFileProblem(path); !why.empty())
        return why;
    for (const NamedFile& other : taken) {
        if (sameFile(path, other.path))
            return "it is " + other.what;
    }
    return "";
}

} // namespace

std::string refusedOutput(const RunOptions& options)
{
    struct Output {
        const std::string& path;
        const char* failure; // the start of the output's usual failure line
        const char* what;
    };
    const Output outputs[] = {
        {options.tracePath, "Failed to open trace file", "the trace --trace writes"},
        {options.recordPath, "Failed to write recording", "the recording --record writes"},
        {options.screenshotPath, "Failed to save screenshot to", "the screenshot --screenshot saves"},
    };
    std::vector<NamedFile> taken = runInputs(options);
    for (const Output& output : outputs) {
        if (output.path.empty())
            continue;
        if (const std::string why = clash(output.path, taken); !why.empty())
            return std::string(output.failure) + " '" + output.path + "': " + why;
        taken.push_back({output.path, output.what});
    }
    return "";
}

std::string refusedRecords(const RunOptions& options, const std::string& path)
{
    std::vector<NamedFile> taken = runInputs(options);
    const NamedFile outputs[] = {{options.tracePath, "the trace --trace writes"},
                                 {options.recordPath, "the recording --record writes"},
                                 {options.screenshotPath, "the screenshot --screenshot saves"}};
    for (const NamedFile& output : outputs) {
        if (!output.path.empty())
            taken.push_back(output);
    }
    std::string why = clash(path, taken);
    struct stat info {};
    if (why.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        why = "is not a regular file";
    return why.empty() ? "" : "Cannot keep records in '" + core::printableText(path) + "': " + why;
}

std::string refusedSettingsTarget(const RunOptions& options, const std::string& target)
{
    if (const std::string why = clash(target, runInputs(options, OwnSettings::Target)); !why.empty())
        return "Failed to write settings '" + target + "': " + why;
    return "";
}
