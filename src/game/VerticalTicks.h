// The player's jump and fall are defined in ticks of 1/60 s: the factor of the vertical speed
// changes by a fixed amount per tick. A frame runs as many ticks as its time holds, so the
// path through the air is the same at any frame rate; a frame shorter than a tick runs that
// fraction of one.
#pragma once

inline constexpr double VerticalTickSeconds = 1.0 / 60.0;
// A frame of many seconds (a stall, a suspended laptop) still ends: beyond this many ticks
// the vertical motion runs slower than real time for that one frame.
inline constexpr int MaxVerticalTicksPerFrame = 240;

struct VerticalTicks {
    int substeps = 0;             // moves of the capsule this frame
    float substepSeconds = 0.0f;  // game time of each move
    float ticksPerSubstep = 0.0f; // share of one tick each move stands for (1 below 60 fps)
};

// A frame within a thousandth of a whole number of ticks counts as exactly that many, so a
// "--fixed-dt 0.0166667" frame is one tick, moved with the frame's own dt as always.
VerticalTicks verticalTicksFor(float deltaTime);
