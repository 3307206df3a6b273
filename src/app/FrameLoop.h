// One frame after another, in the one order a frame has: input -> physics -> game update ->
// frame description -> draw -> present. Each public step is one stage, called in that order by
// the entry point; the state that runs from frame to frame (counters, timing, the benchmark's
// warm-up and events) is held here, and what the loop works on is borrowed from the entry point.
// --benchmark times the same frames, phase by phase, and adds nothing in between.
#pragma once

#include "app/BenchmarkEvents.h"
#include "app/BenchmarkGhosts.h"
#include "app/BenchmarkPhaseTimer.h"
#include "app/BenchmarkReport.h"
#include "app/FrameTimer.h"
#include "app/PhysicsStepping.h"
#include "game/PlayerCommand.h"
#include "render/FrameTargets.h"

#include <optional>

struct FrameDescription;
struct GLFWwindow;
class Camera;
class Game;
class RecordKeeper;
class Menu;
class MenuEffects;
class Renderer;
class ResolutionController;
class StopSignals;
class WindowInput;
struct RunFiles;
struct RunOptions;
struct Settings;
namespace core {
class GameClock;
}

// What the loop works on, all made and owned by the entry point before the loop starts.
struct FrameLoopParts {
    GLFWwindow* window = nullptr;
    const RunOptions& options;
    const Settings& settings;
    RunFiles& files;
    const StopSignals& stopSignals;
    core::GameClock& clock;
    Game* game = nullptr; // none in --benchmark=bare
    Camera& camera;
    WindowInput& input; // what the window's events and the script's change
    Renderer& renderer;
    // The window's framebuffer size as its callback leaves it, and the targets made for it.
    const PixelSize& framebufferSize;
    std::optional<FrameTargets>& targets;
    const RenderQuality& quality; // the first frame's
    // The pause menu and what its results do; none in benchmarks.
    Menu* menu = nullptr;
    MenuEffects* menuEffects = nullptr;
    // With dynamic resolution, what picks each frame's scale from the frame times.
    ResolutionController* resolution = nullptr;
    // Traces and benchmarks say each frame's scale (dynamic resolution, or --render-scale).
    bool reportScale = false;
    // Benchmark runs: the measured frames, and the first frame's figures, are added here.
    BenchmarkReport& report;
    double processStartMs = 0.0;
    RecordKeeper* records = nullptr; // watches each frame's game; none in benchmarks and replays
};

class FrameLoop {
public:
    // Starts the frame timer; a level benchmark's warm-up and events start here too.
    explicit FrameLoop(const FrameLoopParts& parts);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    bool running() const;
    // The benchmark's warm-up and event of this frame, then the frame's timing starts.
    void beginFrame();
    // Window events, stop signals, the script's events of this frame, then the held keys: the
    // player's command.
    void readInput();
    // The targets made anew when the framebuffer changed size or dynamic resolution took a step;
    // the scene target bound and cleared.
    void prepareTargets();
    // The game's step: the player's command, the fixed physics steps of the frame's time, the
    // update (none of them while paused); then the trace line.
    void simulate();
    // The frame as the game describes it, drawn and composited; the screenshot on the last frame.
    void draw();
    // The frame's time (dynamic resolution hears it), the title, the game clock, the swap, the
    // benchmark's figures.
    void present();

    // 1 once an output could not be written, else 0.
    int exitCode() const { return exitCode_; }

private:
    // The open menu, the hint under the first title and a failed save's line, onto the frame.
    void addMenu(FrameDescription& shown) const;
    // A benchmark's --frames counts measured frames only.
    long framesDone() const;

    FrameLoopParts parts_;
    bool benchmarking_ = false;
    int exitCode_ = 0;

    std::optional<GhostWarmUp> warmUp_;
    std::optional<BenchmarkEvents> events_;
    std::optional<BenchmarkEvent> frameEvent_;
    FramePhaseTimer phases_;
    bool warming_ = false;
    long measuredFrame_ = 0;

    PhysicsClock physicsClock_;
    FrameTimer frameTimer_;
    double frameSeconds_ = 0.0; // this frame's time as the clock takes it
    float deltaTime_ = 0.0f;
    float fpsElapsed_ = 0.0f;
    int titleFrames_ = 0; // frames since the title last showed the rate
    long frame_ = 0;
    PlayerCommand command_;
    bool paused_ = false; // this frame's, as the step found it
};
