// The HUD drawers with the game's text program and images on a real driver.
#include "ShaderDirFixture.h"

#include "render/Hud.h"
#include "render/Shader.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HudDraw : public testgl::GlTest {
protected:
    template <typename Draw>
    GLuint trianglesOf(Draw draw) {
        return testgl::primitivesDrawnBy(draw);
    }
};

TEST_F(HudDraw, TextAndHeartsDrawTwoTrianglesEachAndLeaveBlendingOff) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("text2d.vert", "text2d.frag");
    auto hud = std::make_unique<Hud>(shader);
    glEnable(GL_BLEND); // as the particles leave it

    // Ten glyphs of two triangles, drawn four times offset for the outline and once on top.
    EXPECT_EQ(trianglesOf([&] { hud->printText("Murkhollow", 40, 350, 60); }), 5u * 20u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(trianglesOf([&] { hud->drawHearts(740, 10, 40, 3); }), 6u);
    EXPECT_EQ(trianglesOf([&] { hud->printText("", 20, 20, 18); }), 0u);

    GLint sampler = -1, vao = -1;
    glGetUniformiv(shader->program, glGetUniformLocation(shader->program, "textureSampler"), &sampler);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(sampler, 0);
    EXPECT_EQ(vao, 0);

    hud.reset();
    EXPECT_EQ(shader.use_count(), 1) << "the drawers let go of the program with the HUD";
}

// The window's pixels after clearing to a grey level and drawing.
template <typename Draw>
std::vector<unsigned char> hudPixels(float clearLevel, Draw draw) {
    glClearColor(clearLevel, clearLevel, clearLevel, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    std::vector<unsigned char> pixels(testgl::WindowWidth * testgl::WindowHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testgl::WindowWidth, testgl::WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int countPixels(const std::vector<unsigned char>& pixels, bool (*match)(const unsigned char*)) {
    int n = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) n += match(&pixels[i]);
    return n;
}

// White text over something white (a ghost, the bloom) still reads: a dark rim surrounds it.
// The hearts drawn after it keep their own colours.
TEST_F(HudDraw, TextHasADarkOutlineThatLeavesTheHeartsAlone) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("text2d.vert", "text2d.frag");
    const Hud hud(shader);
    auto dark = [](const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; };
    auto red = [](const unsigned char* p) { return p[0] > 120 && p[0] > p[1] + 60; };

    glEnable(GL_DEPTH_TEST); // as the scene leaves it
    const auto onWhite = hudPixels(1.0f, [&] { hud.printText("O", 200, 100, 400); });
    const auto onBlack = hudPixels(0.0f, [&] { hud.printText("O", 200, 100, 400); });
    EXPECT_GT(countPixels(onWhite, dark), 20) << "the outline shows on white";
    auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(countPixels(onBlack, white), 50) << "the text itself stays on top of its outline";

    const auto heartAlone = hudPixels(0.0f, [&] { hud.drawHearts(600, 100, 400, 1); });
    const auto heartAfterText = hudPixels(0.0f, [&] {
        hud.printText("O", 0, 0, 100);
        hud.drawHearts(600, 100, 400, 1);
    });
    EXPECT_GT(countPixels(heartAlone, red), 100);
    EXPECT_EQ(countPixels(heartAfterText, red), countPixels(heartAlone, red));
}

// F1 shows the level in wireframe; the HUD stays filled, and the level's mode is kept.
TEST_F(HudDraw, WireframeModeLeavesTheHudFilled) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("text2d.vert", "text2d.frag");
    const Hud hud(shader);
    auto drawHud = [&] {
        hud.drawHearts(600, 100, 400, 1);
        hud.printText("O", 40, 100, 300);
    };
    const auto filled = hudPixels(0.0f, drawHud);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const auto wireframe = hudPixels(0.0f, drawHud);
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(wireframe, filled);
}

// The menu over a white frame: darkened, the selected row lit warm, the calibration mark a
// little lighter than its black square and lighter still at a higher brightness; afterwards the
// text program draws into the HDR target again (no window exposure left set).
TEST_F(HudDraw, MenuDarkensLightsItsRowAndShowsTheMarkAtTheBrightness) {
    ScopedWorkingDir inProject(projectDir());
    auto shader = std::make_shared<Shader>("text2d.vert", "text2d.frag");
    const Hud hud(shader);
    MenuView view;
    view.open = true;
    view.title = "Paused";
    view.lines = {{"Resume", true, true, true}, {"Quit", true, false, true}};
    view.calibration = true;
    const auto at = [](const std::vector<unsigned char>& pixels, float hudX, float hudY) {
        const int x = int(hudX / 800.0f * testgl::WindowWidth);
        const int y = int(hudY / 600.0f * testgl::WindowHeight);
        return &pixels[std::size_t((y * testgl::WindowWidth + x) * 4)];
    };
    const auto normal = hudPixels(1.0f, [&] { hud.drawMenu(view, 1.0f); });
    const unsigned char* backdrop = at(normal, 790.0f, 590.0f);
    EXPECT_LT(backdrop[0], 120) << "the frame behind is darkened";
    const unsigned char* row = at(normal, 740.0f, 462.0f); // the first item's row, right of its text
    EXPECT_GT(row[0], backdrop[0] + 40);
    EXPECT_GT(row[0], row[2] + 20) << "lit warm";
    EXPECT_LT(at(normal, 740.0f, 438.0f)[0], backdrop[0] + 5) << "the next row is not lit";
    const int mark = at(normal, 700.0f, 230.0f)[0];
    EXPECT_EQ(at(normal, 630.0f, 160.0f)[0], 0) << "the square is black";
    EXPECT_GT(mark, 0);
    const auto brighter = hudPixels(1.0f, [&] { hud.drawMenu(view, 3.0f); });
    EXPECT_GT(at(brighter, 700.0f, 230.0f)[0], mark + 10);

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    GLfloat exposure = -1.0f;
    glGetUniformfv(shader->program, glGetUniformLocation(shader->program, "windowExposure"), &exposure);
    EXPECT_EQ(exposure, 0.0f);
}

} // namespace
