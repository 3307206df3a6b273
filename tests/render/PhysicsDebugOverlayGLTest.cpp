/*
 * Draws two coloured lines with the overlay and counts the pixels of each colour read back from
 * the window. clear() leaves the depth buffer at 0, so a depth-tested line at z = 0 would be
 * hidden; the overlay has to draw regardless of depth and then turn the depth test back on.
 * readWindow() copies the pixels and countColored() picks out those that are nearly pure in one
 * channel.
 */
#include "render/PhysicsDebugOverlay.h"

#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Pixels = std::vector<std::array<unsigned char, 4>>;

Pixels readWindow()
{
    Pixels pixels(testgl::WindowWidth * testgl::WindowHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testgl::WindowWidth, testgl::WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int countColored(const Pixels& pixels, int channel)
{
    int n = 0;
    // The other two channels are found by wrapping round: for green, channel 1, they are 2 and 0.
    for (const auto& p : pixels)
        n += p[channel] > 200 && p[(channel + 1) % 3] < 50 && p[(channel + 2) % 3] < 50;
    return n;
}

class PhysicsDebugOverlayGLTest : public testgl::GlTest {
protected:
    void clear()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(0.0); // everything is "in front" of the lines: they must still show
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Puts the clear depth back to GL's default, so that later clears in this context fill
        // with 1 again.
        glClearDepth(1.0);
    }
};

TEST_F(PhysicsDebugOverlayGLTest, SegmentsShowInTheirColoursThroughDepth)
{
    PhysicsDebugOverlay overlay;
    clear();
    glEnable(GL_DEPTH_TEST);
    const std::vector<DebugLine> lines = {
        {vec3(-1.0f, 0.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f)}, // red, across
        {vec3(0.5f, -1.0f, 0.0f), vec3(0.5f, 1.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f)}, // green, down
    };
    overlay.draw(lines, mat4(1.0f));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "depth test restored";
    const Pixels pixels = readWindow();
    // With an identity matrix the red line spans the full width. The slack of 4 allows for the
    // pixel where green crosses it and for the line's ends.
    EXPECT_GE(countColored(pixels, 0), testgl::WindowWidth - 4);
    EXPECT_GE(countColored(pixels, 1), testgl::WindowHeight - 4);
    glDisable(GL_DEPTH_TEST);
}

} // namespace
