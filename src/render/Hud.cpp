/*
 * Draws HUD and menu plans as textured triangles, at once and in plan order. The layout functions
 * turn each text, heart row or box into quads, and drawQuads uploads them to the drawer's own
 * buffers and draws them blended with one tint. Text and hearts share a program, so its
 * windowExposure uniform is state common to both: 0 means drawing into the HDR target, and a
 * positive value means drawing onto the window with that exposure.
 */
#include "render/Hud.h"

#include "render/FilledPolygons.h"
#include "render/GpuTexture.h"
#include "render/MenuLayout.h"
#include "render/Shader.h"

#include <algorithm>
#include <cstring>

namespace {

using Drawer2D = Hud::Drawer2D;

void init(Drawer2D& state, const char* file, const char* directory, std::shared_ptr<Shader> shader) {
    // A result of 0 or less is stored as texture name 0, so a failed load leaves no bad name to
    // bind or delete.
    const int texture = loadTexture(file, directory, false);
    state.texture = gl::TextureName(texture > 0 ? GLuint(texture) : 0);
    state.vertexBuffer = gl::makeBuffer();
    state.uvBuffer = gl::makeBuffer();
    state.vao = gl::makeVertexArray();
    state.shaderRef = std::move(shader);
    // GL silently ignores a uniform set at location -1, so a program without one of these uniforms
    // can still be drawn with.
    state.samplerLocation = state.shaderRef ? glGetUniformLocation(state.shaderRef->program, "textureSampler") : -1;
    state.tintLocation = state.shaderRef ? glGetUniformLocation(state.shaderRef->program, "tint") : -1;
}

// Needs the vertex array bound. The pointer call records the buffer bound to GL_ARRAY_BUFFER at
// that moment, so the bind has to come before it.
void uploadAttribute(GLuint location, const gl::Buffer& buffer, const std::vector<vec2>& data) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(vec2)), data.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

constexpr vec4 Untinted{1.0f};

// Expects one texture coordinate for each position, since the draw count comes from the positions
// alone. Blending is off afterwards, whatever it was before.
void drawQuads(const Drawer2D& state, const HudQuads& quads, const vec4& tint = Untinted) {
    if (!state.shaderRef) return; // not initialised
    // Wireframe (F1) is for the level; the HUD stays readable.
    const FilledPolygons filled;
    // glUniform calls write to the program in use, so this comes before the tint and the sampler.
    state.shaderRef->use();
    glUniform4f(state.tintLocation, tint.r, tint.g, tint.b, tint.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture.get());
    glUniform1i(state.samplerLocation, 0);
    glBindVertexArray(state.vao.get());
    uploadAttribute(0, state.vertexBuffer, quads.positions);
    uploadAttribute(1, state.uvBuffer, quads.uvs);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.positions.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

// A dark rim one pixel wide, so white text reads over a white ghost or the bloom around it.
void drawOutline(const Drawer2D& state, const HudQuads& quads, float alpha) {
    GLint viewport[4] = {0, 0, 800, 600};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // One window pixel measured in HUD units: a 1600 x 1200 viewport gives 0.5 by 0.5. The lower
    // bound of 1 avoids dividing by zero when the viewport is empty.
    const vec2 pixel(800.0f / float(std::max(viewport[2], 1)), 600.0f / float(std::max(viewport[3], 1)));
    // The copy supplies the texture coordinates. Its positions are recomputed from the untouched
    // quads for each direction, so the shifts do not add up.
    HudQuads shifted = quads;
    // At the text's own depth: writing it would keep the text itself from being drawn.
    glDepthMask(GL_FALSE);
    for (const vec2 direction : {vec2(1, -1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1)}) {
        for (std::size_t i = 0; i < quads.positions.size(); ++i)
            shifted.positions[i] = quads.positions[i] + direction * pixel;
        drawQuads(state, shifted, vec4(0.0f, 0.0f, 0.0f, 0.8f * alpha));
    }
    glDepthMask(GL_TRUE);
}

} // namespace

Hud::Hud(std::shared_ptr<Shader> textProgram)
{
    // The first call copies the pointer and the second moves it. In the other order the text
    // drawer would be left without a shader.
    init(text_, "holstein.png", "assets/fonts", textProgram);
    init(hearts_, "heart_sparkle.png", "assets/textures/hud", std::move(textProgram));
}

void Hud::printText(const char* text, unsigned x, int y, int size, float alpha) const
{
    const HudQuads quads = textQuads(text, x, y, size);
    // The rim goes first so the text lands on top of it, and it takes the text's alpha so both
    // fade together.
    drawOutline(text_, quads, alpha);
    drawQuads(text_, quads, vec4(1.0f, 1.0f, 1.0f, alpha));
}

void Hud::drawHearts(unsigned x, int y, int size, unsigned count) const
{
    drawQuads(hearts_, heartQuads(x, y, size, count));
}

void Hud::draw(const HudState& state) const
{
    const HudPlan plan = planHud(state);
    if (plan.hearts > 0)
        drawHearts(HeartsX, HeartsY, HeartSize, plan.hearts);
    for (const HudText& text : plan.texts)
        printText(text.text.c_str(), text.x, text.y, text.size, text.alpha);
}

namespace {
// framebuffer.frag's Exposure.
constexpr float CompositeExposure = 1.1f;
} // namespace

void Hud::drawMenu(const MenuView& view, float brightness) const
{
    // Checked before anything is planned, because the uniform calls below go through the shader
    // pointer.
    if (!text_.shaderRef || !view.open)
        return;
    const MenuPlan plan = planMenu(view);
    text_.shaderRef->use();
    // Exposure is a uniform and cannot change within a draw, so the boxes are drawn in two passes
    // around the texts. The tint is a uniform too, hence one draw for each box.
    const auto drawBoxes = [&](bool exposed) {
        for (const MenuBox& box : plan.boxes)
            if (box.exposed == exposed)
                drawQuads(text_, solidQuads({box}), box.colour);
    };
    text_.shaderRef->setUniform("windowExposure", CompositeExposure);
    drawBoxes(false);
    for (const HudText& text : plan.texts)
        printText(text.text.c_str(), text.x, text.y, text.size, text.alpha);
    // Brightness 0.5 gives an exposure of 0.55. The tiny floor keeps brightness 0 from producing
    // the 0 that selects the HDR target.
    text_.shaderRef->setUniform("windowExposure", std::max(CompositeExposure * brightness, 1e-6f));
    drawBoxes(true);
    // Back to drawing into the HDR target, as the HUD does unless it goes over the composite.
    text_.shaderRef->use();
    text_.shaderRef->setUniform("windowExposure", 0.0f);
}

void Hud::drawOverComposite(const HudState& state, float brightness) const
{
    // Without a program there is nothing to set the exposure on, and draw would show nothing
    // either.
    if (!text_.shaderRef)
        return;
    // The composite's exposure, times the player's brightness as there.
    text_.shaderRef->use();
    // Never 0, which would mean "into the HDR target": brightness 0 still shows black.
    text_.shaderRef->setUniform("windowExposure", std::max(CompositeExposure * brightness, 1e-6f));
    draw(state);
}
