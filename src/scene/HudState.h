// What the head-up display has to say this frame, as plain values.
#pragma once

struct HudState {
    bool showHud = true;
    int lives = 0;
    int remainingSeconds = 0;
    bool playerWon = false;
    bool playerDead = false;
    bool showTitle = false;
    bool paused = false;
};
