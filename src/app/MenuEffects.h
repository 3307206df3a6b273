// What the pause menu's results do to the running game: the settings taken at once where the
// engine can (mouse, camera, brightness, sound, captions, the pad, vsync, full screen, keys),
// the changed keys written to the player's own settings file, resume, restart and quit, and the
// cursor shown while the menu is open. Antialiasing sizes the frame's targets and headphone mixing is the
// sound device's, both made at start-up: they are saved and taken at the next start.
#pragma once

#include "app/Menu.h"
#include "app/Settings.h"
#include "scene/HudState.h"

#include <optional>
#include <string>

struct GLFWwindow;
class Camera;
class Game;
class Renderer;
class WindowInput;
class WindowMode;

struct MenuEffectTargets {
    GLFWwindow* window = nullptr;
    Game* game = nullptr;
    Camera& camera;
    Renderer& renderer;
    WindowInput& input;
    WindowMode& windowMode;
    std::string settingsPath; // the player's own layer (--settings FILE or the XDG file); "" for none
    bool saveSettings = true; // a replay plays the recorded menu again but leaves the file alone
};

class MenuEffects {
public:
    // settings: what the game started with.
    MenuEffects(const MenuEffectTargets& targets, const Settings& settings);

    // Once per result, with the menu's settings as they are after it; now in seconds of real
    // time (the failure line stays a few seconds, paused or not).
    void act(const MenuResult& result, const Settings& settings, double now);
    // Shows the cursor while the menu is open; captures it again for mouse look once it closes.
    void followMenu(bool open);
    // The line saying the settings could not be written, on the HUD for a few seconds after.
    std::optional<HudNotice> notice(double now) const;

private:
    void apply(const Settings& settings);
    void save(const std::vector<SettingsKey>& keys, const Settings& settings, double now);

    MenuEffectTargets targets_;
    Settings applied_;
    bool cursorShown_ = false;
    std::string failure_;
    double failureUntil_ = 0.0;
};
