// The renderer on its own: a frame description made by hand, with no game in the program,
// drawn through the scene pass and read back from the scene target.
#include "ShaderDirFixture.h"

#include "render/FrameTargets.h"
#include "render/Renderer.h"
#include "scene/FrameDescription.h"
#include "scene/Model.h"
#include "support/GlContext.h"
#include "support/SceneAssets.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// 4 : 3, so the HUD's 800 x 600 space is a quarter of it each way.
constexpr int SceneWidth = 200;
constexpr int SceneHeight = 150;
constexpr float ClearGrey = 0.45f; // what the scene target is cleared to, to half-float precision

struct Rgb {
    float r, g, b;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c)
    {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

bool isClearGrey(const Rgb& c)
{
    const auto near = [](float v) { return std::abs(v - ClearGrey) < 1e-3f; };
    return near(c.r) && near(c.g) && near(c.b);
}
bool isHeartRed(const Rgb& c) { return c.r > 0.1f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }

// The eye at (0, 0, 5) looking down -z: at z = 0 the view is 5.52 units wide, 4.14 high.
CameraView cameraAtFive()
{
    CameraView camera;
    camera.eye = vec3(0.0f, 0.0f, 5.0f);
    camera.front = vec3(0.0f, 0.0f, -1.0f);
    camera.view = glm::lookAt(camera.eye, vec3(0.0f), vec3(0.0f, 1.0f, 0.0f));
    camera.viewProjection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 45.0f) * camera.view;
    camera.freeCamera = true;
    return camera;
}

class FrameDraw : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        if (IsSkipped())
            return;
        cwd_.emplace(projectDir());
        renderer_.emplace(true, false, 1.0f, false);
        renderer_->initHud();
        targets_.emplace(PixelSize{SceneWidth, SceneHeight}, RenderQuality{});
        ASSERT_TRUE(targets_->complete());
    }
    void TearDown() override
    {
        targets_.reset();
        renderer_.reset();
        cwd_.reset();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        testgl::GlTest::TearDown();
    }

    // The lit colour of the scene pass, bottom row first.
    std::vector<Rgb> draw(const FrameDescription& frame)
    {
        targets_->beginScene();
        renderer_->drawScene(frame);
        std::vector<Rgb> pixels(SceneWidth * SceneHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->hdr().framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SceneWidth, SceneHeight, GL_RGB, GL_FLOAT, pixels.data());
        return pixels;
    }
    static const Rgb& at(const std::vector<Rgb>& pixels, int x, int y) { return pixels[y * SceneWidth + x]; }

    std::optional<ScopedWorkingDir> cwd_;
    std::optional<Renderer> renderer_;
    std::optional<FrameTargets> targets_;
};

// One of everything a frame can hold, each in its own part of the picture: a cube on the left,
// a burst on the right, a red line low across the middle, and the hearts at the bottom right.
TEST_F(FrameDraw, EachPartOfAHandMadeFrameLandsWhereItsValuesSay)
{
    Model cube(scenetest::fixtureDir(), "cube.obj", Surface::Textured);
    // Behind the eye: a renderer that drew or culled the model by its own matrix shows nothing.
    cube.setModelMatrix(glm::translate(mat4(1.0f), vec3(0.0f, 0.0f, 50.0f)));

    FrameDescription frame;
    frame.camera = cameraAtFive();
    frame.fogActive = false;
    frame.models = {&cube};
    // A 1 x 1 cube centred at (-1.5, 0.5): its front face spans pixels 20..60 across, 75..115 up.
    const mat4 placed = glm::scale(glm::translate(mat4(1.0f), vec3(-1.5f, 0.5f, 0.0f)), vec3(0.5f));
    frame.objects = {{&cube, placed, Sphere(cube)}};
    // One white speck at (1.5, 0.5): around pixel (154, 93).
    ParticleBurst burst;
    burst.positions = {1.5f, 0.5f, 0.0f, 0.6f};
    burst.colors = {255, 255, 255, 255};
    frame.particles = {burst};
    // At y = -1.2: pixel row 31 or 32, from x 28 to 172.
    frame.physicsDebug = true;
    frame.debugLines = {{vec3(-2.0f, -1.2f, 0.0f), vec3(2.0f, -1.2f, 0.0f), vec3(1.0f, 0.0f, 0.0f)}};
    frame.hud.showHud = true;
    frame.hud.remainingSeconds = 180;

    for (const int lives : {3, 1}) {
        SCOPED_TRACE(lives);
        frame.hud.lives = lives;
        const std::vector<Rgb> pixels = draw(frame);

        EXPECT_FALSE(isClearGrey(at(pixels, 40, 95))) << "the cube's face: " << at(pixels, 40, 95);
        EXPECT_TRUE(isClearGrey(at(pixels, 68, 95))) << "right of the cube: " << at(pixels, 68, 95);
        EXPECT_TRUE(isClearGrey(at(pixels, 40, 123))) << "above the cube: " << at(pixels, 40, 123);

        EXPECT_GT(at(pixels, 154, 93).r, 0.8f) << "the speck's glow: " << at(pixels, 154, 93);
        EXPECT_TRUE(isClearGrey(at(pixels, 154, 120))) << "above the speck: " << at(pixels, 154, 120);

        const Rgb line = at(pixels, 100, 31).r > 0.9f ? at(pixels, 100, 31) : at(pixels, 100, 32);
        EXPECT_EQ(line.r, 1.0f) << "the line's colour, through the scene: " << line;
        EXPECT_EQ(line.g + line.b, 0.0f) << line;

        // Heart i spans HUD x 740 - 40 i to 780 - 40 i and y 10 to 50: a quarter of that here.
        for (int heart = 0; heart < 3; ++heart) {
            int red = 0;
            for (int y = 3; y < 12; ++y)
                for (int x = 186 - 10 * heart; x < 194 - 10 * heart; ++x)
                    red += isHeartRed(at(pixels, x, y));
            if (heart < lives)
                EXPECT_GT(red, 10) << "heart " << heart;
            else
                EXPECT_EQ(red, 0) << "heart " << heart;
        }
    }
}

} // namespace
