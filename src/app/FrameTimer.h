// The time between frames, from the window system's clock. The absolute times stay in double:
// after a day of uptime a float keeps only 7.8 ms steps, and every frame would come out as 0 or
// 7.8 ms long. Only the difference, always small, becomes a float.
#pragma once

// The longest a real frame counts for the game. A longer one is a stall, not play (the process
// stopped and continued, a debugger, a machine swapping, a laptop's lid): the game takes this
// much of it and the game clock treats the rest as a pause, so ghosts do not cross the level
// in one frame and no countdown leaps. It stands above the half second of a frame at 2 frames
// a second, the slowest the game is played at, with room for such a frame running late, so
// every frame of 2 fps and up still counts whole. Fixed-step and replayed frames are given,
// and count as given.
inline constexpr double LongestFrameSeconds = 0.6;

class FrameTimer {
public:
    explicit FrameTimer(double nowSeconds) : last_(nowSeconds) {}

    // Seconds since the previous call (or since construction).
    float next(double nowSeconds)
    {
        const double delta = nowSeconds - last_;
        last_ = nowSeconds;
        return static_cast<float>(delta);
    }

private:
    double last_;
};
