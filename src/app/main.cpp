// Murkhollow's entry point: start-up in a fixed order, the frame loop, and shutdown.
// The order of one frame is written down here once: input -> physics -> game -> draw -> present.
#include "app/BenchmarkGhosts.h"
#include "app/BenchmarkPhaseTimer.h"
#include "app/BenchmarkReport.h"
#include "app/DisplayLoss.h"
#include "app/FrameLoop.h"
#include "app/GamepadDevices.h"
#include "app/GamepadMappings.h"
#include "app/Menu.h"
#include "app/MenuEffects.h"
#include "app/RenderChoice.h"
#include "app/ResolutionController.h"
#include "app/RunFiles.h"
#include "app/RunOptions.h"
#include "app/RunRecords.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "app/UserSettings.h"
#include "app/WindowInput.h"
#include "app/WindowMode.h"
#include "app/WindowStartup.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "physics/World.h"
#include "render/FrameTargets.h"
#include "render/Renderer.h"
#include "scene/AssetPrefetch.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const double processStartMs = wallNowMs();
    RunOptions options;
    if (const std::optional<int> exitCode = runCommandLine(std::vector<std::string>(argv + 1, argv + argc), options))
        return *exitCode;
    // The records before the outputs: a records file the run refuses ends it before any is opened.
    std::optional<RunRecords> records = openRunRecords(options);
    if (!records)
        return 1;
    std::optional<RunFiles> files = openRunFiles(options);
    if (!files)
        return 1;
    // Before the clock: a replay runs at the time scale it was recorded with.
    Settings settings = loadPlayerSettings(options);
    settleRecordedValues(*files, options, settings);
    const bool benchmarking = options.benchmark != BenchmarkMode::Off;
    const bool bare = options.benchmark == BenchmarkMode::Bare;

    // The clock first: the game's destructor still stops its timers through it, so it must
    // outlive the game.
    core::GameClock clock(options.timeScale);
    if (options.fixedDt)
        clock.useFixedStep(*options.fixedDt);
    // A recorded game's timers act at frame boundaries, as its replay's will.
    if (files->replay || files->recorder)
        clock.useFixedStep(options.fixedDt.value_or(0.0));
    Camera camera(settings.fov, static_cast<float>(settings.width) / static_cast<float>(settings.height),
                  settings.near, farPlaneFor(settings), settings.freeCamera);

    // Ctrl-C, SIGTERM and SIGHUP: a quit request, acted on like Escape after the frame's events.
    StopSignals stopSignals;
    // The display can die at any moment from here on; never touch it again when it does.
    // The world before the game played in it, so that it goes after the game; the game itself
    // comes after the window and the programs, and until then there is nothing to stop.
    std::unique_ptr<physics::World> world;
    std::optional<Game> game;
    const DisplayLossHandler displayLoss([&game] {
        if (game) {
            game->shutdownTimers();
            game->closeSound();
        }
    });
    // The level's images decode on the second core while the window and its context open.
    std::optional<AssetPrefetch> imagePrefetch;
    if (!bare)
        imagePrefetch.emplace(std::vector<std::string>{"assets/textures", "assets/fonts"});

    GLFWwindow* window = openWindow(settings);
    if (!window)
        return 1;
    camera.mouseSensitivity = settings.sensitivity;
    WindowMode windowMode(window, settings.width, settings.height);
    WindowInput input({nullptr, &camera, settings.keys, settings.invertY, &windowMode, settings.gamepad});
    connectInput(window, input, files->recorder.get(), files->replay.has_value(), benchmarking, settings);
    // Pads play from here, with the player's mappings; a replay plays the pad it recorded, and a
    // benchmark none.
    std::optional<GamepadDevices> gamepads;
    if (settings.gamepad.enabled && !files->replay && !benchmarking) {
        loadGamepadMappings();
        gamepads.emplace(settings.gamepad.deadZone);
        input.setGamepadDevices(&*gamepads);
        listenForGamepads();
    }

    const PixelSize& framebufferSize = watchFramebufferSize(window, input);
    if (framebufferSize.width > 0 && framebufferSize.height > 0)
        camera.setAspect(static_cast<double>(framebufferSize.width) / framebufferSize.height);
    glClearColor(0.45f, 0.45f, 0.45f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    const std::string glRenderer = glRendererName();
    const RenderChoice choice = chooseRendering(settings, glRenderer, options.renderScale);
    if (const std::string line = renderChoiceLine(choice, settings, glRenderer); !line.empty())
        core::printLine(line);
    const RenderQuality quality = renderQualityFor(settings, choice);
    std::optional<ResolutionController> resolution;
    if (choice.dynamicResolution)
        resolution.emplace(ResolutionTuning{.targetMs = choice.targetMs}, choice.startScale);
    std::optional<FrameTargets> targets;
    // Dynamic resolution may step up to the whole window later: targets of that size must be
    // possible from the start, or a game would end the moment it steps there.
    if (resolution) {
        RenderQuality largest = quality;
        largest.renderScale = 1.0f;
        targets.emplace(framebufferSize, largest);
        if (!targets->complete())
            return failStartup(framebufferFailure(framebufferSize));
    }
    targets.emplace(framebufferSize, quality);
    // Drawing into an incomplete framebuffer floods every frame with errors and shows nothing.
    if (!targets->complete())
        return failStartup(framebufferFailure(framebufferSize));
    // A reduced scene is scaled up under a HUD drawn at the window's own resolution.
    const bool hudOverComposite = quality.renderScale < 1.0f || resolution.has_value();

    BenchmarkReport report;
    report.mode = bare ? "bare" : "level";
    report.reportScale = resolution.has_value() || choice.pinnedScale.has_value();
    report.width = framebufferSize.width;
    report.height = framebufferSize.height;
    report.windowSeconds = (wallNowMs() - processStartMs) / 1000.0;

    std::optional<Renderer> renderer;
    try {
        if (bare) {
            renderer.emplace(Renderer::PostProcessOnly{}, 1.0f);
        } else {
            world = std::make_unique<physics::World>();
            const double initStartMs = wallNowMs();
            imagePrefetch->wait();
            // Programs first: a broken one ends the process on the spot, before an audio
            // device and its mixer thread exist to be left open.
            const ViewOptions view;
            renderer.emplace(settings.freeCamera, view.fogActive, settings.brightness, hudOverComposite);
            game.emplace(GameSetup{.world = *world,
                                   .clock = clock,
                                   .camera = camera,
                                   .soundVolumes = settings.mute ? audio::Volumes{0.0f, 0.0f}
                                                                 : audio::Volumes{settings.musicVolume, settings.effectsVolume},
                                   .hrtf = settings.hrtf,
                                   .captions = settings.captions,
                                   .view = view,
                                   .rules = benchmarking ? benchmarkRules() : GameRules{}});
            input.setGame(&*game);
            if (const std::string sound = game->soundDevice(); !sound.empty())
                core::printLine("Sound: " + sound);
            renderer->initHud();
            game->start();
            report.levelBuildSeconds = (wallNowMs() - initStartMs) / 1000.0;
        }
    } catch (const std::exception& e) {
        // A model or texture that cannot be loaded: name it and stop, as a start-up failure.
        return failStartup(e.what());
    }

    // The pause menu; a benchmark measures the game without one.
    Menu menu(settings);
    MenuEffects menuEffects({.window = window,
                             .game = game ? &*game : nullptr,
                             .camera = camera,
                             .renderer = *renderer,
                             .input = input,
                             .windowMode = windowMode,
                             .settingsPath = options.settingsPath.empty() ? userSettingsPath() : options.settingsPath,
                             .saveSettings = !files->replay},
                            settings);
    if (!benchmarking)
        input.setMenu(&menu);

    FrameLoop loop({.window = window,
                    .options = options,
                    .settings = settings,
                    .files = *files,
                    .stopSignals = stopSignals,
                    .clock = clock,
                    .game = game ? &*game : nullptr,
                    .camera = camera,
                    .input = input,
                    .renderer = *renderer,
                    .framebufferSize = framebufferSize,
                    .targets = targets,
                    .quality = quality,
                    .menu = benchmarking ? nullptr : &menu,
                    .menuEffects = benchmarking ? nullptr : &menuEffects,
                    .resolution = resolution ? &*resolution : nullptr,
                    .reportScale = resolution.has_value() || choice.pinnedScale.has_value(),
                    .report = report,
                    .processStartMs = processStartMs,
                    .records = records->keeper ? &*records->keeper : nullptr});
    while (loop.running()) {
        loop.beginFrame();     // the benchmark's warm-up and events; the frame's timing starts
        loop.readInput();      // events, stop signals, the script, held keys: the player's command
        loop.prepareTargets(); // a resize, then the scene target bound and cleared
        loop.simulate();       // the command, the physics steps, the game's update; the trace line
        loop.draw();           // describeFrame -> renderer -> composite; the screenshot
        loop.present();        // timing, title, clock, swap, the benchmark's figures
    }
    stopSignals.loopEnded();
    // A game quit mid-way counts too: played time is played time.
    if (records->keeper && game)
        records->keeper->quit();
    int exitCode = loop.exitCode();
    if (options.benchmark == BenchmarkMode::Level && game)
        report.ghosts = game->snapshot().ghostsSpawned;

    input.setRecorder(nullptr);
    input.setGamepadDevices(nullptr);
    input.setMenu(nullptr);
    // The game's timers are joined and its actors released while the world exists.
    input.setGame(nullptr);
    game.reset();
    // Every GL object is the renderer's: it goes while the context still exists.
    renderer.reset();
    world.reset();
    targets.reset();
    glfwTerminate();
    exitCode = closeRunFiles(*files, options, exitCode);
    // Last, after every timer has been joined, so no status line can land inside it.
    if (benchmarking)
        core::printLine(benchmarkJson(report));
    return exitCode;
}
