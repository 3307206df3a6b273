// The head-up display: a bitmap-font text printer and a row of hearts, both immediate-mode 2D
// drawers sharing the text program, and what a frame shows (hearts, countdown, result texts,
// title). Drawn over the scene into the HDR target, or onto the window after the composite.
// Main thread only; needs a context from construction to destruction.
#pragma once

#include "render/GlObjects.h"
#include "render/HudLayout.h"
#include "scene/HudState.h"
#include "scene/MenuView.h"

#include <memory>

class Shader;

class Hud {
public:
    // Loads the font and the heart image (a missing one is reported and draws nothing).
    explicit Hud(std::shared_ptr<Shader> textProgram);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void printText(const char* text, unsigned x, int y, int size, float alpha = 1.0f) const;
    void drawHearts(unsigned x, int y, int size, unsigned count) const;
    // What the state asks for, into the bound framebuffer.
    void draw(const HudState& state) const;
    // The same on the window's framebuffer after the composite (reduced render scale): exposed
    // and tone-mapped as the composite would have, at the window's own resolution.
    void drawOverComposite(const HudState& state, float brightness) const;

    // An open menu on the window's framebuffer after the composite: a darkened frame, its
    // texts tone-mapped as the composite would (at brightness 1, so it reads at any brightness),
    // the calibration picture at the player's brightness.
    void drawMenu(const MenuView& view, float brightness) const;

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

private:
    Drawer2D text_;
    Drawer2D hearts_;
};
