// What the frame is drawn with, chosen once the driver is known: dynamic resolution or a fixed
// scale, and which bloom. auto means the cheap choices on a software renderer (Mesa's
// llvmpipe, softpipe or swrast: no GPU driver), where the full-size glow alone takes most of a
// frame, and today's full-quality picture on any other driver.
#pragma once

#include "render/BloomPass.h"

#include <optional>
#include <string>

struct Settings;

struct RenderChoice {
    bool software = false;          // the driver is a software renderer
    bool dynamicResolution = false; // the scale follows the frame time
    std::optional<float> pinnedScale; // --render-scale: this scale, whatever the settings say
    float startScale = 1.0f;        // the first frame's scale
    double targetMs = 30.0;         // what dynamic resolution holds
    BloomQuality bloom = BloomQuality::Full;
};

// GL_RENDERER names Mesa's llvmpipe, softpipe or swrast.
bool isSoftwareRenderer(const std::string& glRenderer);

RenderChoice chooseRendering(const Settings& settings, const std::string& glRenderer, std::optional<float> pinnedScale);

// The start-up line saying what was chosen and why; "" when the settings chose everything
// themselves (neither key auto, no dynamic resolution, no pinned scale): nothing to tell.
std::string renderChoiceLine(const RenderChoice& choice, const Settings& settings, const std::string& glRenderer);
