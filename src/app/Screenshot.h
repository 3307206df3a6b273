// Saves what the default framebuffer holds (before the swap) as a PNG.
#pragma once

#include <string>

bool saveScreenshot(const std::string& path, int width, int height);
