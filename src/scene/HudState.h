// What the head-up display has to say this frame, as plain values.
#pragma once

#include <string>
#include <vector>

// A short line beyond the fixed items: the last game's result beside the title, or a caption
// of a sound that matters. Fading lines carry their own opacity.
struct HudNotice {
    enum class Place { UnderTitle, Caption };
    std::string text;
    Place place = Place::Caption;
    float alpha = 1.0f; // 0..1
    bool operator==(const HudNotice&) const = default;
};

struct HudState {
    bool showHud = true;
    int lives = 0;
    int remainingSeconds = 0;
    bool playerWon = false;
    bool playerDead = false;
    bool showTitle = false;
    bool paused = false;
    std::vector<HudNotice> notices; // in the order they are stacked, oldest first
};
