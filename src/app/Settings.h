// The player's few tunable values, read once at start: the shipped "assets/settings.ini", then
// the player's own file on top of it, key by key.
#pragma once

#include "app/GamepadSettings.h"
#include "audio/Hrtf.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <array>
#include <string>

// The farthest a near plane may be: well inside the game-mode far plane of 45.
inline constexpr float MaxNearPlane = 10.0f;

// What the player's keys do; each is bound to one GLFW key in [input].
enum Action { ActionForward, ActionBackward, ActionLeft, ActionRight, ActionJump, ActionSprint, ActionCrouch,
              ActionResetCamera, ActionPause, ActionCount };
// The settings key naming each action's key, in Action order.
inline constexpr std::array<const char*, ActionCount> ActionKeys = {
    "forward", "backward", "left", "right", "jump", "sprint", "crouch", "reset_camera", "pause"};
using KeyBindings = std::array<int, ActionCount>;
inline constexpr KeyBindings DefaultKeys = {GLFW_KEY_W,     GLFW_KEY_S,          GLFW_KEY_A, GLFW_KEY_D,
                                            GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_C, GLFW_KEY_Y,
                                            GLFW_KEY_P};

// bloom_quality: auto is chain on a software renderer and full on any other.
enum class BloomSetting { Auto, Full, Half, Chain };
// dynamic_resolution: auto is on for a software renderer and off for any other.
enum class DynamicResolution { Auto, On, Off };

struct Settings {
    int width = 1280;
    int height = 768;
    int refreshRate = 60;
    int antialiasing = 0;     // samples of the scene's framebuffer; 0 = single-sampled
    float renderScale = 1.0f; // scene and bloom at this fraction of the window, 0.25..1
    BloomSetting bloomQuality = BloomSetting::Auto;
    DynamicResolution dynamicResolution = DynamicResolution::Auto;
    float frameTimeTargetMs = 30.0f; // what dynamic resolution holds, 5..1000
    float brightness = 1.0f;
    float fov = 60.0f;
    float near = 0.1f;
    float far = 100.0f;
    std::string title = "Murkhollow";
    bool fullscreen = false;
    bool freeCamera = false;
    float sensitivity = 0.1f; // degrees per pixel of mouse motion
    bool invertY = false;
    bool rawMouse = true;
    KeyBindings keys = DefaultKeys;
    float musicVolume = 1.0f;   // 0..1
    float effectsVolume = 1.0f; // 0..1
    bool mute = false;
    audio::Hrtf hrtf = audio::Hrtf::Auto; // headphone mixing: auto, on or off
    bool captions = false;                // text lines on the HUD for the ghosts' sounds
    bool vsync = true; // wait for the display's refresh before showing a frame
    GamepadSettings gamepad; // [gamepad]
};

// What a settings file that does not exist means: the shipped file and one the player named
// must be there; the player's own file is optional.
enum class MissingSettings { Reported, Silent };

// Sets each key the INI file at path names, on top of what settings already hold (the
// defaults, or the shipped file's values); a missing file prints one line (or none, when
// Silent) and keeps them. A value out of its range (window size 1..16384, refresh rate 1..1000, antialiasing
// 0..16, render_scale 0.25..1, bloom_quality auto, full, half or chain,
// dynamic_resolution auto, on or off, frame_time_target_ms 5..1000, brightness >= 0, fov in (0, 180), near in (0, MaxNearPlane], far beyond near, all
// finite, the camera's far plane at most 100000 times the near one; the title printable text
// of at most 100 characters) keeps the value it had before this file, with one line naming the key. Lines inih cannot
// read whole or would misread are named too (see SettingsText.h); so is a sensitivity outside
// (0, 100], and a key binding naming no GLFW key, a key the game keeps for itself or one another
// action has (see Bindings.h); and any [gamepad] value out of its range (GamepadSettings.h). Never fails.
void loadSettings(Settings& settings, const std::string& path,
                  MissingSettings missing = MissingSettings::Reported);

// The settings words of the two render choices, as the file spells them.
const char* bloomSettingName(BloomSetting bloom);
const char* dynamicResolutionName(DynamicResolution mode);

// The camera's far plane: the settings' only in free-camera mode.
float farPlaneFor(const Settings& settings);
