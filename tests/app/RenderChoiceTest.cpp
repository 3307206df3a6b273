/*
 * Checks how the settings, the driver's name and an optional pinned scale are combined into one
 * RenderChoice, and how that choice is told to the player. chooseRendering decides on dynamic
 * resolution, bloom and the starting scale. renderChoiceLine then takes the choice together with
 * the same settings and driver name, since it needs the settings to tell an automatic value from
 * one the player set. An empty line means there is nothing to report.
 */
#include "app/RenderChoice.h"
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Both names contain "LLVM 15.0.6", so that part cannot be what marks a software renderer; the
// hardware driver must not match.
const std::string Llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
const std::string Radeon = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";

// auto takes the cheap path on Mesa's software renderers only; explicit values are obeyed on
// every driver; --render-scale pins the scale and turns dynamic resolution off.
TEST(RenderChoice, AutoFollowsTheDriverAndExplicitValuesWin)
{
    struct Case {
        const char* what;
        std::string renderer;
        DynamicResolution dynamic;
        BloomSetting bloom;
        float renderScale;
        // Empty when no scale was pinned, which differs from a pinned scale of 1.
        std::optional<float> pinned;
        bool dynamicOn;
        BloomQuality bloomChosen;
        float startScale;
    };
    // With dynamic resolution on, the software renderer starts at 0.5 when the player's scale is
    // 1, while hardware starts at 1. A smaller scale of 0.3 starts at 0.3125, so the setting is
    // adjusted rather than used as it stands. Pinning 0.75 turns dynamic resolution off but leaves
    // the automatic bloom on Chain.
    const Case cases[] = {
        {"software defaults", Llvmpipe, DynamicResolution::Auto, BloomSetting::Auto, 1.0f, {}, true, BloomQuality::Chain, 0.5f},
        {"softpipe", "softpipe", DynamicResolution::Auto, BloomSetting::Auto, 1.0f, {}, true, BloomQuality::Chain, 0.5f},
        {"swrast", "Mesa swrast", DynamicResolution::Auto, BloomSetting::Auto, 1.0f, {}, true, BloomQuality::Chain, 0.5f},
        {"hardware defaults", Radeon, DynamicResolution::Auto, BloomSetting::Auto, 1.0f, {}, false, BloomQuality::Full, 1.0f},
        {"no renderer name", "", DynamicResolution::Auto, BloomSetting::Auto, 1.0f, {}, false, BloomQuality::Full, 1.0f},
        {"software forced to today's quality", Llvmpipe, DynamicResolution::Off, BloomSetting::Full, 1.0f, {}, false,
         BloomQuality::Full, 1.0f},
        {"software, own fixed scale", Llvmpipe, DynamicResolution::Off, BloomSetting::Half, 0.5f, {}, false,
         BloomQuality::Half, 0.5f},
        {"hardware asks for it", Radeon, DynamicResolution::On, BloomSetting::Chain, 1.0f, {}, true, BloomQuality::Chain,
         1.0f},
        {"software starts no larger than its own scale", Llvmpipe, DynamicResolution::On, BloomSetting::Auto, 0.3f, {},
         true, BloomQuality::Chain, 0.3125f},
        {"pinned", Llvmpipe, DynamicResolution::Auto, BloomSetting::Auto, 1.0f, 0.75f, false, BloomQuality::Chain, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        settings.dynamicResolution = c.dynamic;
        settings.bloomQuality = c.bloom;
        settings.renderScale = c.renderScale;
        const RenderChoice choice = chooseRendering(settings, c.renderer, c.pinned);
        EXPECT_EQ(choice.dynamicResolution, c.dynamicOn);
        EXPECT_EQ(choice.bloom, c.bloomChosen);
        EXPECT_FLOAT_EQ(choice.startScale, c.startScale);
        EXPECT_EQ(choice.pinnedScale, c.pinned);
        // No case sets a target, so this is the default from Settings.
        EXPECT_DOUBLE_EQ(choice.targetMs, 30.0);
    }
}

// The line names the driver and both choices, and says which were automatic; a player who set
// both keys and no dynamic resolution is told nothing.
TEST(RenderChoice, StartUpLineSaysWhatWasChosen)
{
    Settings settings;
    // Differs from the default of 30, so the 25.00 in the line below can only have come from the
    // settings.
    settings.frameTimeTargetMs = 25.0f;
    const std::string software = renderChoiceLine(chooseRendering(settings, Llvmpipe, {}), settings, Llvmpipe);
    EXPECT_EQ(software, "Rendering on a software renderer (" + Llvmpipe
                            + "): dynamic resolution on, holding 25.00 ms a frame at a scale of 0.25..1 (auto); "
                              "bloom chain (auto)");
    const std::string hardware = renderChoiceLine(chooseRendering(settings, Radeon, {}), settings, Radeon);
    EXPECT_EQ(hardware, "Rendering on a hardware driver (" + Radeon
                            + "): dynamic resolution off, scale 1.00 (auto); bloom full (auto)");
    const std::string pinned = renderChoiceLine(chooseRendering(settings, Llvmpipe, 0.5f), settings, Llvmpipe);
    EXPECT_NE(pinned.find("the scale pinned at 0.50 by --render-scale; bloom chain"), std::string::npos) << pinned;

    settings.dynamicResolution = DynamicResolution::Off;
    settings.bloomQuality = BloomSetting::Full;
    // Both keys are now explicit and dynamic resolution is off, so the line is empty even on a
    // software renderer.
    EXPECT_EQ(renderChoiceLine(chooseRendering(settings, Llvmpipe, {}), settings, Llvmpipe), "");
    // A driver's name is outside text: what cannot be printed is quoted.
    settings.bloomQuality = BloomSetting::Auto;
    // Bloom went back to auto first because the line would otherwise be empty, and the search for
    // the escape character would pass without testing anything. The name still contains
    // "llvmpipe".
    const std::string odd = "llvmpipe\x1b[2J";
    EXPECT_EQ(renderChoiceLine(chooseRendering(settings, odd, {}), settings, odd).find('\x1b'), std::string::npos);
}

} // namespace
