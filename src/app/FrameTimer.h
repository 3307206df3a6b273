// The time between frames, from the window system's clock. The absolute times stay in double:
// after a day of uptime a float keeps only 7.8 ms steps, and every frame would come out as 0 or
// 7.8 ms long. Only the difference, always small, becomes a float.
#pragma once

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
