// Where an open menu's parts stand in the 800 x 600 HUD space (origin bottom left), as plain
// data: the renderer draws from it and the app finds the item under the mouse with it.
#pragma once

#include "core/Math.h"
#include "render/HudLayout.h"
#include "scene/MenuView.h"

#include <vector>

// The font atlas's solid block (code 1).
inline constexpr char SolidGlyph = '\x01';

struct MenuBox {
    vec2 low;  // bottom left
    vec2 high; // top right
    vec4 colour;
    bool exposed = false; // drawn at the player's brightness, as the scene is (the calibration picture)
};

struct MenuPlan {
    std::vector<MenuBox> boxes; // the backdrop first, drawn before the texts
    std::vector<HudText> texts;
    // Each item's row, in item order, for the mouse.
    std::vector<MenuBox> itemRows;
};

MenuPlan planMenu(const MenuView& view);
// The item whose row holds the point, or -1.
int menuItemAt(const MenuPlan& plan, vec2 point);
// Quads of solid boxes, each showing the middle of the font's solid block.
HudQuads solidQuads(const std::vector<MenuBox>& boxes);
