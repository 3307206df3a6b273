// The head-up display: a bitmap-font text printer and a row of hearts, both immediate-mode 2D
// drawers sharing the text program, and what a frame shows (hearts, countdown, result texts,
// title). Drawn over the scene into the HDR target, or onto the window after the composite. Main thread only; needs a context.
#pragma once

#include "render/HudLayout.h"

#include <memory>

class Game;
class Shader;

void initText(std::shared_ptr<Shader> shader);
void initHearts(std::shared_ptr<Shader> shader);
void printText(const char* text, unsigned x, int y, int size);
void drawHearts(unsigned x, int y, int size, unsigned count);
void cleanupText();
void cleanupHearts();

// The HUD part of Game::draw.
void drawHud(const Game& game);
// The same HUD on the window's framebuffer after the composite (reduced render scale): exposed
// and tone-mapped as the composite would have, at the window's own resolution.
void drawHudOverComposite(const Game& game);
