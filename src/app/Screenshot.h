// Saves what the default framebuffer holds (before the swap) as a PNG.
#pragma once

#include <string>

// Returns why the file could not be written whole, or "" once every byte is on disk.
std::string saveScreenshot(const std::string& path, int width, int height);
