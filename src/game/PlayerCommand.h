// What the player asks of one frame, as the bindings read the keys (or a script, a
// recording, a benchmark's walk): the game turns it into camera and capsule moves.
#pragma once

struct PlayerCommand {
    bool forward = false;
    bool backward = false;
    bool left = false;
    bool right = false;
    bool sprint = false;
    bool jump = false;
    bool resetCamera = false; // the free camera back to the origin
};
