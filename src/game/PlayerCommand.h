// What the player asks of one frame, as the bindings read the keys (or a script, a
// recording, a benchmark's walk): the game turns it into camera and capsule moves.
#pragma once

#include "core/Math.h"

struct PlayerCommand {
    bool forward = false;
    bool backward = false;
    bool left = false;
    bool right = false;
    bool sprint = false;
    bool jump = false;
    bool resetCamera = false; // the free camera back to the origin
    // A stick's walk, x to the right and y forward, of length at most 1: full tilt walks as a
    // held key does. Moving keys take precedence, so a key and a stick never add up.
    vec2 walk{0.0f};
    // Degrees a second to turn, x to the right and y up (a pad's look; the mouse turns the
    // camera from its own events).
    vec2 turnRate{0.0f};
};
