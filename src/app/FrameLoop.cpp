#include "app/FrameLoop.h"

#include "app/Diagnostics.h"
#include "app/Menu.h"
#include "app/MenuEffects.h"
#include "app/RecordKeeper.h"
#include "app/RunFiles.h"
#include "app/ResolutionController.h"
#include "app/RunOptions.h"
#include "app/Screenshot.h"
#include "app/Settings.h"
#include "app/StopSignals.h"
#include "app/WindowInput.h"
#include "app/WindowStartup.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "render/Renderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

std::string scaleText(float scale)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(scale));
    return text;
}

} // namespace

FrameLoop::FrameLoop(const FrameLoopParts& parts)
    : parts_(parts),
      benchmarking_(parts.options.benchmark != BenchmarkMode::Off),
      frameTimer_(glfwGetTime())
{
    if (parts_.options.benchmark == BenchmarkMode::Level) {
        warmUp_.emplace(*parts_.game, parts_.clock);
        events_.emplace(*parts_.game, parts_.camera, *warmUp_);
        parts_.report.eventFrameMs.emplace();
    }
    warming_ = warmUp_.has_value();
}

bool FrameLoop::running() const { return !glfwWindowShouldClose(parts_.window); }

long FrameLoop::framesDone() const { return benchmarking_ ? measuredFrame_ : frame_; }

void FrameLoop::beginFrame()
{
    if (warming_)
        warming_ = warmUp_->beforeFrame();
    frameEvent_ = events_ && !warming_ ? events_->beforeFrame(measuredFrame_) : std::nullopt;
    if (benchmarking_ && parts_.game)
        keepPlayerAlive(*parts_.game);
    phases_.startFrame();
}

void FrameLoop::readInput()
{
    RunFiles& files = parts_.files;
    if (files.recorder)
        files.recorder->beginFrame(frame_, frameSeconds_);
    glfwPollEvents();
    // Ctrl-C, SIGTERM and SIGHUP are a quit request, acted on like Escape after the frame's events.
    if (parts_.stopSignals.requested() && !glfwWindowShouldClose(parts_.window)) {
        if (parts_.game)
            parts_.game->stopTimers();
        glfwSetWindowShouldClose(parts_.window, GLFW_TRUE);
    }
    // The walk starts with the measured frames; during the warm-up the player stands.
    if (files.script && !warming_)
        files.script->feed(parts_.input, parts_.window, benchmarking_ ? measuredFrame_ : frame_);
    command_ = parts_.input.processInput(files.replay ? nullptr : parts_.window, deltaTime_);
    if (parts_.menu && parts_.menuEffects) {
        for (const MenuResult& result : parts_.input.takeMenuResults())
            parts_.menuEffects->act(result, parts_.menu->settings(), glfwGetTime());
        parts_.menuEffects->followMenu(parts_.menu->isOpen());
        // The pause screen shows the last game and the player's records as they stand.
        if (parts_.records && parts_.menu->isOpen())
            parts_.menu->setRecordLines(parts_.records->recordLines());
    }
    phases_.mark(FramePhase::Input);
}

void FrameLoop::prepareTargets()
{
    std::optional<FrameTargets>& targets = parts_.targets;
    const PixelSize size = parts_.framebufferSize;
    RenderQuality quality = targets->quality();
    if (parts_.resolution)
        quality.renderScale = parts_.resolution->scale();
    // Full screen, back, or any other resize: the targets follow the window (never to
    // nothing, as while it is iconified); a step of dynamic resolution takes the same path.
    const bool resized = size != targets->window() && size.width > 0 && size.height > 0;
    if (resized || quality != targets->quality()) {
        const PixelSize window = resized ? size : targets->window();
        targets.reset();
        targets.emplace(window, quality);
        parts_.camera.setAspect(static_cast<double>(window.width) / window.height);
        if (!targets->complete() && exitCode_ == 0) {
            core::printLine("ERROR: " + framebufferFailure(window));
            exitCode_ = 1;
            if (parts_.game)
                parts_.game->stopTimers();
            glfwSetWindowShouldClose(parts_.window, GLFW_TRUE);
        }
    }
    targets->beginScene();
    phases_.mark(FramePhase::Draw);
}

void FrameLoop::simulate()
{
    // Paused, the world stands as it is: no moves, no physics, no update; only drawing goes on.
    Game* game = parts_.game;
    paused_ = game && game->isPaused();
    if (game && !paused_) {
        game->step(command_, deltaTime_, physicsClock_.stepsFor(deltaTime_), [this](StepStage stage) {
            if (stage == StepStage::PlayerMoved)
                phases_.mark(FramePhase::Input);
            else if (stage == StepStage::PhysicsStepped)
                phases_.mark(FramePhase::Physics);
        });
    } else {
        phases_.mark(FramePhase::Physics);
    }
    // The clock runs at most LongestFrameSeconds past the game's last step (read by the trace
    // just below), whatever its timers' threads see first after a stall.
    parts_.clock.markFrame(LongestFrameSeconds);
    if (parts_.records && game)
        parts_.records->observe(game->snapshot(), game->rules().survivalSeconds, deltaTime_);
    TraceWriter* trace = parts_.files.trace.get();
    if (trace && game) {
        std::string line = traceLine(frame_, parts_.clock.nowSeconds(), *game, parts_.camera);
        // The scale only changes the picture; the game's own fields stay those of any other run.
        if (parts_.reportScale)
            line.insert(line.size() - 1, ",\"renderScale\":" + scaleText(parts_.targets->quality().renderScale));
        trace->write(line);
        if (!trace->error().empty() && exitCode_ == 0) {
            core::printLine("ERROR: Failed to write trace file '" + parts_.options.tracePath + "': " + trace->error());
            exitCode_ = 1;
            glfwSetWindowShouldClose(parts_.window, GLFW_TRUE);
        }
    }
    phases_.mark(FramePhase::Update);
}

void FrameLoop::draw()
{
    FrameDescription shown;
    if (parts_.game) {
        shown = parts_.game->describeFrame();
        if (parts_.records) {
            for (HudNotice& notice : parts_.records->notices())
                shown.hud.notices.push_back(std::move(notice));
        }
        addMenu(shown);
        parts_.renderer.drawScene(shown);
    }
    phases_.mark(FramePhase::Draw);

    parts_.renderer.finishFrame(*parts_.targets, shown);

    // The frame is drawn: it counts, and the screenshot of the last one holds its picture.
    if (!warming_)
        ++measuredFrame_;
    ++frame_;
    const RunOptions& options = parts_.options;
    const bool lastFrame = (options.frames && framesDone() >= *options.frames) || glfwWindowShouldClose(parts_.window);
    if (lastFrame && !options.screenshotPath.empty()) {
        const PixelSize window = parts_.targets->window();
        const std::string why = saveScreenshot(options.screenshotPath, window.width, window.height);
        if (why.empty()) {
            core::printLine("Screenshot saved to " + options.screenshotPath);
        } else {
            core::printLine("ERROR: Failed to save screenshot to '" + options.screenshotPath + "': " + why);
            exitCode_ = 1;
        }
    }
}

void FrameLoop::addMenu(FrameDescription& shown) const
{
    if (!parts_.menu)
        return;
    // While the first game's title shows: the goal and the key that opens the menu.
    if (shown.hud.showTitle && parts_.game->generation() == 0)
        shown.hud.notices.insert(shown.hud.notices.begin(),
                                 HudNotice{menuHint(parts_.menu->settings().keys), HudNotice::Place::UnderTitle});
    if (parts_.menuEffects)
        if (auto notice = parts_.menuEffects->notice(glfwGetTime()))
            shown.hud.notices.push_back(std::move(*notice));
    shown.menu = parts_.menu->view();
    // The menu says all there is to say: only a failed save's line stays under it.
    if (shown.menu.open) {
        HudState& hud = shown.hud;
        hud.showHud = hud.paused = hud.showTitle = false;
        std::erase_if(hud.notices, [](const HudNotice& n) { return n.place == HudNotice::Place::UnderTitle; });
    }
}

void FrameLoop::present()
{
    const RunOptions& options = parts_.options;
    const std::optional<Recording>& replay = parts_.files.replay;
    ++titleFrames_;
    const float realDelta = frameTimer_.next(glfwGetTime());
    frameSeconds_ = options.fixedDt ? *options.fixedDt : std::min<double>(realDelta, LongestFrameSeconds);
    if (replay)
        frameSeconds_ = static_cast<std::size_t>(frame_) < replay->frameSeconds.size() ? replay->frameSeconds[frame_] : 0.0;
    deltaTime_ = static_cast<float>(frameSeconds_);
    fpsElapsed_ += realDelta;
    const float drawnScale = parts_.targets->quality().renderScale;
    if (parts_.resolution)
        parts_.resolution->observe(realDelta * 1000.0, glfwGetTime());
    updateWindowTitle(parts_.window, parts_.settings, titleFrames_, fpsElapsed_,
                      parts_.reportScale ? std::optional<float>(drawnScale) : std::nullopt);
    if (replay || parts_.files.recorder)
        parts_.clock.advanceFrameBy(frameSeconds_);
    else
        parts_.clock.advanceFrame();
    phases_.mark(FramePhase::Post);

    glfwSwapBuffers(parts_.window);
    phases_.mark(FramePhase::Swap);
    BenchmarkReport& report = parts_.report;
    if (frame_ == 1) {
        report.startupSeconds = (wallNowMs() - parts_.processStartMs) / 1000.0;
        report.firstFrameSeconds = phases_.finishFrame().wallMs / 1000.0;
    }
    if (benchmarking_) {
        FrameTiming timing = phases_.finishFrame();
        timing.renderScale = drawnScale;
        if (warming_) {
            ++report.warmupFrames;
        } else {
            report.frames.push_back(timing);
            if (frameEvent_)
                report.noteEventFrame(*frameEvent_, timing.wallMs);
        }
    }
    if (options.frames && framesDone() >= *options.frames)
        glfwSetWindowShouldClose(parts_.window, GLFW_TRUE);
}
