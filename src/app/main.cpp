// Murkhollow's entry point: start-up in a fixed order, the frame loop, and shutdown.
// The order of one frame is written down here once: input -> physics -> game -> draw -> present.
#include "app/BenchmarkGhosts.h"
#include "app/BenchmarkPhaseTimer.h"
#include "app/BenchmarkReport.h"
#include "app/DisplayLoss.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/RunFiles.h"
#include "app/RunOptions.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "app/WindowMode.h"
#include "app/WindowStartup.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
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
    std::optional<RunFiles> files = openRunFiles(options);
    if (!files)
        return 1;
    const bool benchmarking = options.benchmark != BenchmarkMode::Off;
    const bool bare = options.benchmark == BenchmarkMode::Bare;

    // The clock first: the Game's destructor still stops its timers through it, so it must
    // outlive the Game.
    core::GameClock clock(options.timeScale);
    if (options.fixedDt)
        clock.useFixedStep(*options.fixedDt);
    // A recorded game's timers act at frame boundaries, as its replay's will.
    if (files->replay || files->recorder)
        clock.useFixedStep(options.fixedDt.value_or(0.0));
    // The process-wide objects, made in their fixed order before anything else happens.
    auto game = std::make_unique<Game>();
    const Settings settings = loadPlayerSettings(options);
    Camera camera(settings.fov, static_cast<float>(settings.width) / static_cast<float>(settings.height),
                  settings.near, farPlaneFor(settings), settings.freeCamera);

    // Ctrl-C and SIGTERM: a quit request, acted on like Escape after the frame's events.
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

    GLFWwindow* window = openWindow(settings);
    if (!window)
        return 1;
    camera.mouseSensitivity = settings.sensitivity;
    WindowMode windowMode(window, settings.width, settings.height);
    InputContext inputContext{game.get(), &camera, settings.keys, settings.invertY, &windowMode};
    connectInput(window, inputContext, files->recorder.get(), files->replay.has_value(), benchmarking, settings);

    PixelSize framebufferSize;
    watchFramebufferSize(window, framebufferSize);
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
        return failStartup(framebufferFailure(framebufferSize));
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

    FrameLoop loop({.window = window,
                    .options = options,
                    .settings = settings,
                    .files = *files,
                    .stopSignals = stopSignals,
                    .clock = clock,
                    .game = *game,
                    .camera = camera,
                    .world = world.get(),
                    .renderer = *renderer,
                    .framebufferSize = framebufferSize,
                    .targets = targets,
                    .quality = quality,
                    .report = report,
                    .processStartMs = processStartMs});
    while (loop.running()) {
        loop.beginFrame();     // the benchmark's warm-up and events; the frame's timing starts
        loop.readInput();      // events, stop signals, the script, held keys
        loop.prepareTargets(); // a resize, then the scene target bound and cleared
        loop.stepPhysics();
        loop.updateGame();     // the game's update and the trace line
        loop.draw();           // describeFrame -> renderer -> composite; the screenshot
        loop.present();        // timing, title, clock, swap, the benchmark's figures
    }
    int exitCode = loop.exitCode();
    if (options.benchmark == BenchmarkMode::Level)
        report.ghosts = ghostsSpawned.load();

    setInputRecorder(nullptr);
    game->destroy();
    // Every GL object is the renderer's: it goes while the context still exists.
    renderer.reset();
    // The level's objects and models go before the world they were placed in.
    game->level = Level();
    game->scene = nullptr;
    world.reset();
    targets.reset();
    glfwTerminate();
    exitCode = closeRunFiles(*files, options, exitCode);
    // Last, after every timer has been joined, so no status line can land inside it.
    if (benchmarking)
        core::printLine(benchmarkJson(report));
    return exitCode;
}
