// Murkhollow's entry point: start-up in a fixed order, the frame loop, and shutdown.
// The order of one frame is written down here once: input -> physics -> game -> draw -> post.
// --benchmark times the same frames, phase by phase, and adds nothing in between.
#include "app/BenchmarkEvents.h"
#include "app/BenchmarkGhosts.h"
#include "app/BenchmarkPath.h"
#include "app/BenchmarkPhaseTimer.h"
#include "app/BenchmarkReport.h"
#include "app/DataFolder.h"
#include "app/Diagnostics.h"
#include "app/DisplayLoss.h"
#include "app/FrameTimer.h"
#include "app/Input.h"
#include "app/InputRecording.h"
#include "app/PhysicsStepping.h"
#include "app/RunOptions.h"
#include "app/Screenshot.h"
#include "app/ScriptedInput.h"
#include "app/Settings.h"
#include "app/UserSettings.h"
#include "app/StopSignals.h"
#include "app/Trace.h"
#include "app/WindowMode.h"
#include "audio/SoundEngine.h"
#include "core/CheckedFile.h"
#include "core/Console.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "physics/World.h"
#include "render/Framework.h"
#include "render/FrameTargets.h"
#include "render/Renderer.h"
#include "scene/AssetPrefetch.h"
#include "scene/Model.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Version = "0.1.0";

int frameCount = 0;
PhysicsClock physicsClock;

// A start-up failure: GLFW is terminated first, then the reason, then a key press is awaited
// only when someone is at the terminal to press one.
int failStartup(const std::string& reason)
{
    glfwTerminate();
    core::printLine("ERROR: " + reason);
    core::waitForKeyIfInteractive();
    return 1;
}

// The shipped settings, then the player's own on top: the file --settings names (which must be
// there) or the usual one (which need not).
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

// The render quality the settings ask for, the samples within what the driver offers.
RenderQuality renderQualityFor(const Settings& settings)
{
    RenderQuality quality{settings.antialiasing, settings.renderScale,
                          settings.halfBloom ? BloomQuality::Half : BloomQuality::Full};
    if (const int most = supportedSamples(quality.samples); most != quality.samples) {
        core::printLine("Ignoring settings value antialiasing = " + std::to_string(quality.samples)
                        + " (this driver draws at most " + std::to_string(most) + " samples); using "
                        + std::to_string(most));
        quality.samples = most;
    }
    return quality;
}

// Where the window's framebuffer-size callback leaves the new size for the frame loop.
PixelSize* framebufferSizeOf(GLFWwindow* window) { return static_cast<PixelSize*>(glfwGetWindowUserPointer(window)); }

void framebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    if (PixelSize* size = framebufferSizeOf(window))
        *size = {width, height};
}

} // namespace

int main(int argc, char** argv)
{
    const double processStartMs = wallNowMs();
    const ParsedOptions parsed = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "murkhollow: %s\n%s", parsed.error.c_str(), runOptionsHelp().c_str());
        return 2;
    }
    RunOptions options = parsed.options;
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
        if (const std::string why = writeSettingsFile(loadPlayerSettings(options), path); !why.empty()) {
            core::printLine("ERROR: Failed to write settings '" + path + "': " + why);
            return 1;
        }
        core::printLine("Settings written to '" + path + "'");
        return 0;
    }

    std::optional<ScriptedInput> script;
    if (!options.inputPath.empty()) {
        const core::FileRead text = core::readRegularFile(options.inputPath);
        if (!text.ok()) {
            core::printLine("ERROR: Failed to read input script '" + options.inputPath + "': " + text.error);
            return 1;
        }
        ScriptParseResult events = parseInputScript(text.bytes);
        if (!events.error.empty()) {
            core::printLine("ERROR: Bad input script '" + options.inputPath + "', " + events.error);
            return 1;
        }
        script.emplace(std::move(events.events));
    }
    // Opened before anything else starts, so an output that cannot be written stops the run at once.
    std::unique_ptr<TraceWriter> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<TraceWriter>(options.tracePath);
        if (!trace->error().empty()) {
            core::printLine("ERROR: Failed to open trace file '" + options.tracePath + "': " + trace->error());
            return 1;
        }
    }
    int exitCode = 0; // 1 once an output could not be written
    std::optional<Recording> replay;
    if (!options.replayPath.empty()) {
        const core::FileRead text = core::readRegularFile(options.replayPath);
        if (!text.ok()) {
            core::printLine("ERROR: Failed to read recording '" + options.replayPath + "': " + text.error);
            return 1;
        }
        replay = parseRecording(text.bytes);
        if (!replay->error.empty()) {
            core::printLine("ERROR: Bad recording '" + options.replayPath + "', " + replay->error);
            return 1;
        }
        script.emplace(std::move(replay->events));
        if (!options.frames)
            options.frames = static_cast<long>(replay->frameSeconds.size());
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = std::make_unique<InputRecorder>(options.recordPath);
        if (!recorder->isOpen()) {
            core::printLine("ERROR: Failed to write recording '" + options.recordPath + "'");
            return 1;
        }
    }
    const bool benchmarking = options.benchmark != BenchmarkMode::Off;
    const bool bare = options.benchmark == BenchmarkMode::Bare;
    if (options.benchmark == BenchmarkMode::Level && !script)
        script.emplace(benchmarkPath(*options.frames));

    // The clock first: the Game's destructor still stops its timers through it, so it must
    // outlive the Game.
    core::GameClock clock(options.timeScale);
    if (options.fixedDt)
        clock.useFixedStep(*options.fixedDt);
    // A recorded game's timers act at frame boundaries, as its replay's will.
    if (replay || recorder)
        clock.useFixedStep(options.fixedDt.value_or(0.0));
    // The process-wide objects, made in their fixed order before anything else happens.
    auto game = std::make_unique<Game>();
    const Settings settings = loadPlayerSettings(options);
    const float farPlane = farPlaneFor(settings);
    Camera camera(settings.fov, static_cast<float>(settings.width) / static_cast<float>(settings.height),
                  settings.near, farPlane, settings.freeCamera);

    // Ctrl-C and SIGTERM are a quit request, acted on like Escape after the frame's events.
    const StopSignals stopSignals;
    // The display can die at any moment from here on; never touch it again when it does.
    const DisplayLossHandler displayLoss([&game] {
        game->shutdownTimers();
        game->backgroundMusic.reset();
        game->soundEngine.reset();
    });
    // The level's images decode on the second core while the window and its context open.
    std::optional<AssetPrefetch> imagePrefetch;
    if (!bare)
        imagePrefetch.emplace(std::vector<std::string>{"assets/textures", "assets/fonts"});
    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit())
        return failStartup("Failed to init GLFW");

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    glfwWindowHint(GLFW_REFRESH_RATE, settings.refreshRate);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // The scene is drawn into a framebuffer of its own, multisampled when the player asks;
    // samples of the window would only smooth the HUD, at a high price in software GL.
    glfwWindowHint(GLFW_SAMPLES, 0);
    // Nothing depth-tests on the window (the composite and the HUD are flat), so it needs no
    // depth or stencil buffer: a window-sized allocation saved, cleared by software GL at start-up.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);

    GLFWwindow* window = nullptr;
    if (settings.fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (mode)
            window = glfwCreateWindow(mode->width, mode->height, settings.title.c_str(), monitor, nullptr);
    } else {
        window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    }
    if (!window)
        return failStartup("Failed to create window");
    glfwMakeContextCurrent(window);
    glfwSwapInterval(settings.vsync ? 1 : 0);

    glewExperimental = GL_TRUE;
    if (const GLenum err = glewInit(); err != GLEW_OK)
        return failStartup(std::string("Failed to init GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(err)));
    // GLEW's probing leaves a harmless GL_INVALID_ENUM behind on core profiles.
    while (glGetError() != GL_NO_ERROR) {
    }

    if (glDebugMessageCallback) {
        glDebugMessageCallback(glDebugCallback, nullptr);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    }

    if (!initFramework())
        return failStartup("Failed to init framework");
    if (const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        if (const std::string notice = softwareRendererNotice(renderer, settings); !notice.empty())
            core::printLine(notice);

    camera.mouseSensitivity = settings.sensitivity;
    WindowMode windowMode(window, settings.width, settings.height);
    InputContext inputContext{game.get(), &camera, settings.keys, settings.invertY, &windowMode};
    setInputContext(&inputContext);
    setInputRecorder(recorder.get());
    // A replay hears only its recording.
    if (!replay) {
        glfwSetKeyCallback(window, keyCallback);
        glfwSetCursorPosCallback(window, cursorPosCallback);
    }
    // A replay pauses where its recording says (focus changes are in it); a benchmark goes on
    // measuring whatever the window manager does.
    if (!replay && !benchmarking) {
        glfwSetWindowFocusCallback(window, windowFocusCallback);
        glfwSetWindowIconifyCallback(window, windowIconifyCallback);
    }
    glfwSetMouseButtonCallback(window, mouseButtonCallback);
    glfwSetScrollCallback(window, scrollCallback);
    captureCursor(window, settings.rawMouse);

    PixelSize framebufferSize;
    glfwGetFramebufferSize(window, &framebufferSize.width, &framebufferSize.height);
    glfwSetWindowUserPointer(window, &framebufferSize);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    if (framebufferSize.width > 0 && framebufferSize.height > 0)
        camera.setAspect(static_cast<double>(framebufferSize.width) / framebufferSize.height);

    glClearColor(0.45f, 0.45f, 0.45f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    const RenderQuality quality = renderQualityFor(settings);
    std::optional<FrameTargets> targets;
    targets.emplace(framebufferSize, quality);
    // Drawing into an incomplete framebuffer floods every frame with errors and shows nothing.
    if (!targets->complete())
        return failStartup("Failed to create framebuffers of " + std::to_string(framebufferSize.width) + " x "
                           + std::to_string(framebufferSize.height) + " pixels");
    // A reduced scene is scaled up under a HUD drawn at the window's own resolution.
    const bool hudOverComposite = quality.renderScale < 1.0f;

    BenchmarkReport report;
    report.mode = bare ? "bare" : "level";
    report.width = framebufferSize.width;
    report.height = framebufferSize.height;
    report.windowSeconds = (wallNowMs() - processStartMs) / 1000.0;

    std::unique_ptr<physics::World> world;
    std::optional<Renderer> renderer;
    game->camera = &camera;
    game->clock = &clock;
    try {
        if (bare) {
            renderer.emplace(Renderer::PostProcessOnly{}, 1.0f);
        } else {
            world = std::make_unique<physics::World>();
            game->scene = world.get();
            if (benchmarking)
                prepareBenchmarkGame(*game);
            const double initStartMs = wallNowMs();
            imagePrefetch->wait();
            game->soundVolumes = settings.mute ? audio::Volumes{0.0f, 0.0f}
                                               : audio::Volumes{settings.musicVolume, settings.effectsVolume};
            // Programs first: a broken one ends the process on the spot, before an audio
            // device and its mixer thread exist to be left open.
            renderer.emplace(settings.freeCamera, game->view.fogActive, settings.brightness, hudOverComposite);
            game->load();
            renderer->initHud();
            game->start();
            report.levelBuildSeconds = (wallNowMs() - initStartMs) / 1000.0;
        }
    } catch (const std::exception& e) {
        // A model or texture that cannot be loaded: name it and stop, as a start-up failure.
        game->shutdownTimers();
        return failStartup(e.what());
    }
    std::optional<GhostWarmUp> warmUp;
    std::optional<BenchmarkEvents> events;
    if (options.benchmark == BenchmarkMode::Level) {
        warmUp.emplace(*game, clock);
        events.emplace(*game, *warmUp);
        report.eventFrameMs.emplace();
    }
    std::optional<BenchmarkEvent> frameEvent;
    FramePhaseTimer phases;
    bool warming = warmUp.has_value();
    long measuredFrame = 0;

    FrameTimer frameTimer(glfwGetTime());
    double frameSeconds = 0.0; // this frame's time as the clock takes it
    float deltaTime = 0.0f;
    float fpsElapsed = 0.0f;
    long frame = 0;

    while (!glfwWindowShouldClose(window)) {
        if (warming)
            warming = warmUp->beforeFrame();
        frameEvent = events && !warming ? events->beforeFrame(measuredFrame) : std::nullopt;
        if (benchmarking && !bare)
            keepPlayerAlive();
        phases.startFrame();

        if (recorder)
            recorder->beginFrame(frame, frameSeconds);
        glfwPollEvents();
        if (stopSignals.requested() && !glfwWindowShouldClose(window)) {
            game->stopTimers();
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        }
        // The walk starts with the measured frames; during the warm-up the player stands.
        if (script && !warming)
            script->feed(window, benchmarking ? measuredFrame : frame);
        processInput(replay ? nullptr : window, deltaTime);
        phases.mark(FramePhase::Input);

        // Full screen, back, or any other resize: the targets follow the window (never to
        // nothing, as while it is iconified).
        if (framebufferSize != targets->window() && framebufferSize.width > 0 && framebufferSize.height > 0) {
            targets.reset();
            targets.emplace(framebufferSize, quality);
            camera.setAspect(static_cast<double>(framebufferSize.width) / framebufferSize.height);
            if (!targets->complete() && exitCode == 0) {
                core::printLine("ERROR: Failed to create framebuffers of " + std::to_string(framebufferSize.width)
                                + " x " + std::to_string(framebufferSize.height) + " pixels");
                exitCode = 1;
                game->stopTimers();
                glfwSetWindowShouldClose(window, GLFW_TRUE);
            }
        }
        targets->beginScene();
        phases.mark(FramePhase::Draw);

        // Paused, the world stands as it is: no physics, no update; only drawing goes on.
        const bool paused = game->isPaused();
        for (int steps = paused ? 0 : physicsClock.stepsFor(deltaTime); world && steps > 0; --steps)
            world->step(PhysicsStepSeconds);
        phases.mark(FramePhase::Physics);

        if (!bare && !paused)
            game->update(deltaTime);
        if (trace) {
            trace->write(traceLine(frame, clock.nowSeconds(), *game, camera));
            if (!trace->error().empty() && exitCode == 0) {
                core::printLine("ERROR: Failed to write trace file '" + options.tracePath + "': " + trace->error());
                exitCode = 1;
                glfwSetWindowShouldClose(window, GLFW_TRUE);
            }
        }
        phases.mark(FramePhase::Update);
        FrameView shown;
        if (!bare) {
            shown = game->describeFrame();
            renderer->drawScene(shown);
        }
        phases.mark(FramePhase::Draw);

        renderer->finishFrame(*targets, shown);

        if (!warming)
            ++measuredFrame;
        ++frame;
        // A benchmark's --frames counts measured frames only.
        const long framesDone = benchmarking ? measuredFrame : frame;
        const bool lastFrame = (options.frames && framesDone >= *options.frames) || glfwWindowShouldClose(window);
        if (lastFrame && !options.screenshotPath.empty()) {
            const std::string why =
                saveScreenshot(options.screenshotPath, targets->window().width, targets->window().height);
            if (why.empty()) {
                core::printLine("Screenshot saved to " + options.screenshotPath);
            } else {
                core::printLine("ERROR: Failed to save screenshot to '" + options.screenshotPath + "': " + why);
                exitCode = 1;
            }
        }

        ++frameCount;
        const float realDelta = frameTimer.next(glfwGetTime());
        frameSeconds = options.fixedDt ? *options.fixedDt : realDelta;
        if (replay)
            frameSeconds = static_cast<std::size_t>(frame) < replay->frameSeconds.size() ? replay->frameSeconds[frame] : 0.0;
        deltaTime = static_cast<float>(frameSeconds);
        fpsElapsed += realDelta;
        updateWindowTitle(window, settings, frameCount, fpsElapsed);
        if (replay || recorder)
            clock.advanceFrameBy(frameSeconds);
        else
            clock.advanceFrame();
        phases.mark(FramePhase::Post);

        glfwSwapBuffers(window);
        phases.mark(FramePhase::Swap);
        if (frame == 1) {
            report.startupSeconds = (wallNowMs() - processStartMs) / 1000.0;
            report.firstFrameSeconds = phases.finishFrame().wallMs / 1000.0;
        }
        if (benchmarking) {
            const FrameTiming timing = phases.finishFrame();
            if (warming) {
                ++report.warmupFrames;
            } else {
                report.frames.push_back(timing);
                if (frameEvent)
                    report.noteEventFrame(*frameEvent, timing.wallMs);
            }
        }
        if (options.frames && framesDone >= *options.frames)
            glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    if (options.benchmark == BenchmarkMode::Level)
        report.ghosts = ghostsSpawned.load();

    setInputRecorder(nullptr);
    destroyFramework();
    game->destroy();
    renderer.reset();
    // The level's models free their GL objects here, while the context still exists.
    game->level = Level();
    game->scene = nullptr;
    world.reset();
    targets.reset();
    glfwTerminate();
    if (trace && exitCode == 0 && !trace->close().empty()) {
        core::printLine("ERROR: Failed to write trace file '" + options.tracePath + "': " + trace->error());
        exitCode = 1;
    }
    if (recorder) {
        const std::string why = recorder->close();
        if (!why.empty()) {
            core::printLine("ERROR: Failed to write recording '" + options.recordPath + "': " + why);
            exitCode = 1;
        }
    }
    // Last, after every timer has been joined, so no status line can land inside it.
    if (benchmarking)
        core::printLine(benchmarkJson(report));
    return exitCode;
}
