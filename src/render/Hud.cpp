#include "render/Hud.h"

#include "game/Game.h"
#include "game/GameGlobals.h"
#include "render/Shader.h"
#include "scene/GlObjects.h"
#include "scene/Texture.h"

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
}

void uploadAttribute(GLuint location, const gl::Buffer& buffer, const std::vector<vec2>& data) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(vec2)), data.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void draw(const Drawer2D& state, const HudQuads& quads) {
    if (!state.shaderRef) return; // not initialised
    state.shaderRef->use();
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

void printText(const char* text, unsigned x, int y, int size) { draw(textState(), textQuads(text, x, y, size)); }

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
    const HudPlan plan = planHud(state);
    if (plan.hearts > 0) drawHearts(HeartsX, HeartsY, HeartSize, plan.hearts);
    for (const HudText& text : plan.texts) printText(text.text.c_str(), text.x, text.y, text.size);
}
