/*
 * Settles how the frame is drawn from the settings, the driver's name and a scale pinned on the
 * command line, and words the line that reports it. chooseRendering finds out first whether the
 * driver is a software renderer, because each auto setting is resolved from that. renderChoiceLine
 * looks at the finished choice for the outcome and at the settings for what was left to auto, so
 * it must be given the same settings and driver name as the choice was made from.
 */
#include "app/RenderChoice.h"

#include "app/ResolutionController.h"
#include "app/Settings.h"
#include "core/PrintableText.h"

#include <algorithm>
#include <cstdio>

namespace {

// Full leaves the switch for the return at the end, so a value outside the enum also gets a name.
const char* bloomName(BloomQuality bloom)
{
    switch (bloom) {
    case BloomQuality::Half: return "half";
    case BloomQuality::Chain: return "chain";
    case BloomQuality::Full: break;
    }
    return "full";
}

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

bool isSoftwareRenderer(const std::string& glRenderer)
{
    // Searched for anywhere in the driver's text, which may hold more than the name; case matters.
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string::npos)
            return true;
    return false;
}

RenderChoice chooseRendering(const Settings& settings, const std::string& glRenderer, std::optional<float> pinnedScale)
{
    RenderChoice choice;
    choice.software = isSoftwareRenderer(glRenderer);
    choice.targetMs = settings.frameTimeTargetMs;
    switch (settings.bloomQuality) {
    case BloomSetting::Full: choice.bloom = BloomQuality::Full; break;
    case BloomSetting::Half: choice.bloom = BloomQuality::Half; break;
    case BloomSetting::Chain: choice.bloom = BloomQuality::Chain; break;
    case BloomSetting::Auto: choice.bloom = choice.software ? BloomQuality::Chain : BloomQuality::Full; break;
    }
    // On holds for any driver, while Auto turns it on for a software renderer only.
    const bool dynamic = settings.dynamicResolution == DynamicResolution::On
        || (settings.dynamicResolution == DynamicResolution::Auto && choice.software);
    choice.startScale = settings.renderScale;
    // A pinned scale wins even over On: dynamicResolution stays false, and the scale is used
    // exactly as given, without rounding to a step.
    if (pinnedScale) {
        choice.pinnedScale = pinnedScale;
        choice.startScale = *pinnedScale;
    } else if (dynamic) {
        // Rounded to the 1/16 steps the controller moves in: 0.7 on a hardware driver is 11.2
        // steps, so it starts at 11, or 0.6875. On a software renderer a setting already below a
        // half is kept, so 0.3 starts at 0.3125.
        choice.dynamicResolution = true;
        // A software renderer at full size takes several frames a second; half the size is
        // where it usually settles, so the first second is not a slide show.
        choice.startScale = quantisedRenderScale(choice.software ? std::min(settings.renderScale, 0.5f) : settings.renderScale);
    }
    return choice;
}

std::string renderChoiceLine(const RenderChoice& choice, const Settings& settings, const std::string& glRenderer)
{
    const bool autoResolution = settings.dynamicResolution == DynamicResolution::Auto;
    const bool autoBloom = settings.bloomQuality == BloomSetting::Auto;
    if (!autoResolution && !autoBloom && !choice.dynamicResolution && !choice.pinnedScale)
        return "";
    const std::string driver = choice.software ? "a software renderer" : "a hardware driver";
    std::string line = "Rendering on " + driver + " (" + core::printableText(glRenderer) + "): ";
    if (choice.pinnedScale)
        line += "dynamic resolution off, the scale pinned at " + twoDecimals(*choice.pinnedScale) + " by --render-scale";
    else if (choice.dynamicResolution)
        line += "dynamic resolution on, holding " + twoDecimals(choice.targetMs) + " ms a frame at a scale of 0.25..1";
    else
        line += "dynamic resolution off, scale " + twoDecimals(choice.startScale);
    // With a pinned scale the command line decided, not auto, so the mark is left out.
    if (autoResolution && !choice.pinnedScale)
        line += " (auto)";
    line += "; bloom " + std::string(bloomName(choice.bloom));
    if (autoBloom)
        line += " (auto)";
    return line;
}
