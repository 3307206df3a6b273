// What an open menu shows this frame, as plain values: the renderer draws it over the frame,
// the app finds which line the mouse points at from the same values.
#pragma once

#include <string>
#include <vector>

struct MenuLine {
    std::string text;
    bool selectable = false; // an item: hover and click reach it by its index among the lines
    bool selected = false;
    bool bright = true; // false: a line of explanation, drawn smaller and dimmer
    bool operator==(const MenuLine&) const = default;
};

struct MenuView {
    bool open = false;
    std::string title;
    std::vector<MenuLine> lines;
    std::string footer; // the keys that work here
    // The brightness picture: a mark a little lighter than black on black, drawn at the
    // player's brightness, beside the menu.
    bool calibration = false;
    bool operator==(const MenuView&) const = default;
};
