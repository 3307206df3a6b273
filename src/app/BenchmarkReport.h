// What a --benchmark run prints: frame-time percentiles and per-phase medians, as one JSON
// line a script can pick out by its '{"benchmark"' start. Pure data in, text out, so the
// arithmetic is tested without a window.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The stages of one frame, in the order the frame loop runs them.
enum class FramePhase { Input, Physics, Update, Draw, Post, Swap };
inline constexpr std::size_t FramePhaseCount = 6;
const char* framePhaseName(FramePhase phase);

// What a --benchmark walk drives into its measured frames besides the walk itself.
enum class BenchmarkEvent { Burst, Reset, Spawn };
inline constexpr std::size_t BenchmarkEventCount = 3;

struct FrameTiming {
    double wallMs = 0.0;
    std::array<double, FramePhaseCount> cpuMs{};  // this thread's CPU time in each phase
    std::array<double, FramePhaseCount> wallPhaseMs{};
    float renderScale = 1.0f; // what the scene was drawn at
};

struct Percentiles {
    double min = 0.0;
    double median = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

// Linear interpolation between the two nearest ranks; all zero for no values.
Percentiles percentilesOf(std::vector<double> values);
double percentileOfSorted(const std::vector<double>& sorted, double fraction);

struct BenchmarkReport {
    std::string mode; // "level" or "bare"
    int width = 0;
    int height = 0;
    double startupSeconds = 0.0;                // process start to the first frame swapped
    double windowSeconds = 0.0;                 // process start to a GL context ready
    double firstFrameSeconds = 0.0;             // the first frame alone (shaders compile on first use)
    std::optional<double> levelBuildSeconds;    // Game::init, level runs only
    std::optional<int> ghosts;                  // ghosts in the world while measuring
    long warmupFrames = 0;
    std::vector<FrameTiming> frames;
    // The slowest measured frame that held each driven event (burst, reset, spawn), in
    // milliseconds; level runs only. They are among frames too: the percentiles include them.
    std::optional<std::array<double, BenchmarkEventCount>> eventFrameMs;
    // With dynamic resolution or --render-scale: each frame's scale, and how many frames had each.
    bool reportScale = false;

    void noteEventFrame(BenchmarkEvent event, double wallMs);
};

// One line, no newline.
std::string benchmarkJson(const BenchmarkReport& report);
