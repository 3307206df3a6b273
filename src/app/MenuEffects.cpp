/*
 * Carries out what the menu returns: settings are pushed to the camera, input, renderer, game and
 * window, changed keys are written to the player's file, and the chosen action is done to the
 * game. applied_ remembers the settings last pushed, so most targets are touched only on a
 * difference. A failed save becomes a notice shown for a few seconds.
 */
#include "app/MenuEffects.h"

#include "app/UserSettings.h"
#include "app/WindowInput.h"
#include "app/WindowMode.h"
#include "core/Log.h"
#include "core/PrintableText.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "render/Renderer.h"

#include <GLFW/glfw3.h>

namespace {
constexpr double FailureSeconds = 6.0;
}

// applied_ starts as the given settings without pushing them, so they should already be in effect;
// the first apply() handles just what differs from them.
MenuEffects::MenuEffects(const MenuEffectTargets& targets, const Settings& settings)
    : targets_(targets), applied_(settings)
{
}

// Applying and saving come before the action, so a change made just before Quit still reaches the
// file. Without a game both still happen and the action is skipped.
void MenuEffects::act(const MenuResult& result, const Settings& settings, double now)
{
    if (result.apply)
        apply(settings);
    if (!result.save.empty() && targets_.saveSettings)
        save(result.save, settings, now);
    Game* game = targets_.game;
    if (!game)
        return;
    switch (result.action) {
    case MenuAction::Stay: break;
    case MenuAction::Resume: game->setPaused(false); break;
    case MenuAction::Restart:
        // As after a loss: the next update starts a new game.
        game->requestReset();
        game->setPaused(false);
        break;
    case MenuAction::Quit:
        game->setPaused(false);
        game->stopTimers();
        if (targets_.window)
            glfwSetWindowShouldClose(targets_.window, GLFW_TRUE);
        break;
    }
}

void MenuEffects::apply(const Settings& s)
{
    Settings& was = applied_;
    targets_.camera.mouseSensitivity = s.sensitivity;
    targets_.input.setInvertY(s.invertY);
    targets_.input.setBindings(s.keys);
    GLFWwindow* window = targets_.window;
    // Set on a change, and only where GLFW reports support, because it raises an error for this
    // mode elsewhere.
    if (window && s.rawMouse != was.rawMouse && glfwRawMouseMotionSupported())
        glfwSetInputMode(window, GLFW_RAW_MOUSE_MOTION, s.rawMouse ? GLFW_TRUE : GLFW_FALSE);
    if (s.fov != was.fov) {
        targets_.camera.fov = s.fov;
        targets_.camera.setAspect(targets_.camera.aspect);
    }
    if (s.brightness != was.brightness)
        targets_.renderer.setBrightness(s.brightness);
    // Mute sends zero volumes but leaves the two chosen values in the settings, so unmuting brings
    // them back.
    if (targets_.game && (s.musicVolume != was.musicVolume || s.effectsVolume != was.effectsVolume || s.mute != was.mute))
        targets_.game->setSoundVolumes(s.mute ? audio::Volumes{0.0f, 0.0f} : audio::Volumes{s.musicVolume, s.effectsVolume});
    if (targets_.game && s.captions != was.captions)
        targets_.game->setCaptions(s.captions);
    if (!(s.gamepad == was.gamepad))
        targets_.input.setGamepadSettings(s.gamepad);
    if (window && s.vsync != was.vsync)
        glfwSwapInterval(s.vsync ? 1 : 0);
    // Compared with the window's real state rather than applied_, because F11 and Alt+Enter switch
    // it without the menu.
    if (s.fullscreen != targets_.windowMode.fullscreen())
        targets_.windowMode.toggleFullscreen();
    // Has to stay last: was refers to applied_ itself, so copying earlier would make the
    // comparisons above find no change.
    applied_ = s;
}

void MenuEffects::save(const std::vector<SettingsKey>& keys, const Settings& settings, double now)
{
    const std::string& path = targets_.settingsPath;
    const std::string why = path.empty() ? "neither XDG_CONFIG_HOME nor HOME names a folder"
                                         : writeChangedSettings(settings, path, keys);
    if (why.empty())
        return;
    // The game plays on with the new values; only the next start goes without them.
    failure_ = "Settings not saved to '" + core::printableText(path) + "': " + core::printableText(why);
    failureUntil_ = now + FailureSeconds;
    core::printLine(failure_);
}

// A save that fails at 10 seconds is shown until just before 16; a later failure replaces the text
// and starts the time again.
std::optional<HudNotice> MenuEffects::notice(double now) const
{
    if (failure_.empty() || now >= failureUntil_)
        return std::nullopt;
    return HudNotice{failure_, HudNotice::Place::Caption, 1.0f};
}

void MenuEffects::followMenu(bool open)
{
    // Returns unless the menu's state has changed, so it can be called every frame without
    // resetting the cursor mode.
    if (open == cursorShown_ || !targets_.window)
        return;
    cursorShown_ = open;
    glfwSetInputMode(targets_.window, GLFW_CURSOR, open ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    if (open)
        targets_.input.cursorShown();
    else
        targets_.input.cursorRecaptured();
}
