// Command-line options for testing and benchmarking. With none, the game runs as players know it.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class BenchmarkMode { Off, Level, Bare };
inline constexpr long DefaultBenchmarkFrames = 600;
inline constexpr double MinFixedDt = 0.0001;

struct RunOptions {
    std::optional<long> frames;          // leave the loop after N frames
    std::optional<double> fixedDt;       // every frame lasts exactly this many seconds of game time
    double timeScale = 1.0;              // the game clock runs this many times as fast
    std::optional<float> renderScale;    // the scene drawn at this fraction of the window, dynamic resolution off
    std::string screenshotPath;          // PNG of the last composited frame
    std::string inputPath;               // scripted input
    std::string tracePath;               // one JSON object per frame
    std::string recordPath;              // what the player did, frame by frame, for --replay
    std::string replayPath;              // plays a --record file back
    std::string settingsPath;            // the player's settings file; empty: the usual place
    std::string recordsPath;             // the player's records file; empty: the usual place
    bool writeSettings = false;          // write the player's settings file out and leave
    std::string dataDir;                 // the folder holding assets/; empty: the working folder
    BenchmarkMode benchmark = BenchmarkMode::Off;
    bool showHelp = false;
    bool showVersion = false;
};

struct ParsedOptions {
    RunOptions options;
    std::string error; // non-empty: the command line could not be used
};

ParsedOptions parseRunOptions(const std::vector<std::string>& args);

std::string runOptionsHelp();
