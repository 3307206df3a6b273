#include "app/Settings.h"

#include "core/Log.h"

#include <INIReader.h>

void loadSettings(Settings& settings, const std::string& path)
{
    const INIReader reader(path);
    if (reader.ParseError() == -1)
        core::printLine("ERROR: Failed to load '" + path + "'. Using default values instead.");

    const Settings defaults;
    settings.width = static_cast<int>(reader.GetInteger("window", "width", defaults.width));
    settings.height = static_cast<int>(reader.GetInteger("window", "height", defaults.height));
    settings.refreshRate = static_cast<int>(reader.GetInteger("window", "refresh_rate", defaults.refreshRate));
    settings.title = reader.Get("window", "title", defaults.title);
    settings.fullscreen = reader.GetBoolean("window", "fullscreen", defaults.fullscreen);
    settings.fov = static_cast<float>(reader.GetReal("camera", "fov", defaults.fov));
    settings.near = static_cast<float>(reader.GetReal("camera", "near", defaults.near));
    settings.far = static_cast<float>(reader.GetReal("camera", "far", defaults.far));
    settings.antialiasing = static_cast<int>(reader.GetInteger("window", "antialiasing", defaults.antialiasing));
    settings.brightness = static_cast<float>(reader.GetReal("window", "brightness", defaults.brightness));
    settings.freeCamera = reader.GetBoolean("window", "freeCamera", defaults.freeCamera);
}

float farPlaneFor(const Settings& settings) { return settings.freeCamera ? settings.far : 45.0f; }
