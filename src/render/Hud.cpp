#include "render/Hud.h"

#include "game/Game.h"
#include "game/GameGlobals.h"
#include "render/FilledPolygons.h"
#include "render/GlObjects.h"
#include "render/GpuTexture.h"
#include "render/Shader.h"

#include <algorithm>
#include <cstring>

namespace {

// One 2D drawer: its image, two buffers rebuilt on every call, and the shared text program.
struct Drawer2D {
    gl::TextureName texture;
    gl::Buffer vertexBuffer;
    gl::Buffer uvBuffer;
    gl::VertexArray vao;
    std::shared_ptr<Shader> shaderRef;
    GLint samplerLocation = -1;
    GLint tintLocation = -1;
};

// Never destroyed: freeing GL names after the context is gone at exit would be worse than
// leaving them to the driver. cleanupText/cleanupHearts free them while it is still there.
Drawer2D& textState() {
    static Drawer2D* state = new Drawer2D;
    return *state;
}
Drawer2D& heartState() {
    static Drawer2D* state = new Drawer2D;
    return *state;
}

void init(Drawer2D& state, const char* file, const char* directory, std::shared_ptr<Shader> shader) {
    const int texture = loadTexture(file, directory, false);
    state.texture = gl::TextureName(texture > 0 ? GLuint(texture) : 0);
    state.vertexBuffer = gl::makeBuffer();
    state.uvBuffer = gl::makeBuffer();
    state.vao = gl::makeVertexArray();
    state.shaderRef = std::move(shader);
    state.samplerLocation = state.shaderRef ? glGetUniformLocation(state.shaderRef->program, "textureSampler") : -1;
    state.tintLocation = state.shaderRef ? glGetUniformLocation(state.shaderRef->program, "tint") : -1;
}

void uploadAttribute(GLuint location, const gl::Buffer& buffer, const std::vector<vec2>& data) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(vec2)), data.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

constexpr vec4 Untinted{1.0f};

void draw(const Drawer2D& state, const HudQuads& quads, const vec4& tint = Untinted) {
    if (!state.shaderRef) return; // not initialised
    // Wireframe (F1) is for the level; the HUD stays readable.
    const FilledPolygons filled;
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
void drawOutline(const Drawer2D& state, const HudQuads& quads) {
    GLint viewport[4] = {0, 0, 800, 600};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const vec2 pixel(800.0f / float(std::max(viewport[2], 1)), 600.0f / float(std::max(viewport[3], 1)));
    HudQuads shifted = quads;
    // At the text's own depth: writing it would keep the text itself from being drawn.
    glDepthMask(GL_FALSE);
    for (const vec2 direction : {vec2(1, -1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1)}) {
        for (std::size_t i = 0; i < quads.positions.size(); ++i)
            shifted.positions[i] = quads.positions[i] + direction * pixel;
        draw(state, shifted, vec4(0.0f, 0.0f, 0.0f, 0.8f));
    }
    glDepthMask(GL_TRUE);
}

void cleanup(Drawer2D& state) {
    state.vertexBuffer.reset();
    state.uvBuffer.reset();
    state.texture.reset();
    state.vao.reset();
    state.shaderRef.reset();
}

} // namespace

void initText(std::shared_ptr<Shader> shader) { init(textState(), "holstein.png", "assets/fonts", std::move(shader)); }

void initHearts(std::shared_ptr<Shader> shader) {
    init(heartState(), "heart_sparkle.png", "assets/textures/hud", std::move(shader));
}

void printText(const char* text, unsigned x, int y, int size) {
    const HudQuads quads = textQuads(text, x, y, size);
    drawOutline(textState(), quads);
    draw(textState(), quads);
}

void drawHearts(unsigned x, int y, int size, unsigned count) { draw(heartState(), heartQuads(x, y, size, count)); }

void cleanupText() { cleanup(textState()); }
void cleanupHearts() { cleanup(heartState()); }

void drawHud(const Game& game) {
    HudState state;
    state.showHud = game.showHud;
    state.lives = lives.load();
    state.remainingSeconds = game.survivalSeconds - game.elapsedSeconds.load();
    state.playerWon = playerWon.load();
    state.playerDead = playerDead.load();
    state.showTitle = game.showTitle.load();
    state.paused = game.isPaused();
    const HudPlan plan = planHud(state);
    if (plan.hearts > 0) drawHearts(HeartsX, HeartsY, HeartSize, plan.hearts);
    for (const HudText& text : plan.texts) printText(text.text.c_str(), text.x, text.y, text.size);
}

void drawHudOverComposite(const Game& game) {
    if (!game.textShader) return;
    // framebuffer.frag's Exposure, times the player's brightness as there.
    constexpr float CompositeExposure = 1.1f;
    game.textShader->use();
    // Never 0, which would mean "into the HDR target": brightness 0 still shows black.
    game.textShader->setUniform("windowExposure", std::max(CompositeExposure * game.brightness, 1e-6f));
    drawHud(game);
}
