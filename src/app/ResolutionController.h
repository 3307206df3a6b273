// Dynamic resolution: the render scale that holds a frame-time target, chosen from the frame
// times the loop measures. Pure arithmetic on the times it is handed, so it is tested on
// recorded and modelled series without a window.
//
// The scale moves in steps of 1/16 between 0.25 and 1 (targets are rebuilt only for a step, not
// for every small change), at most one step every half second, from the median of the frames
// since the last step: a single slow frame (a reset, a shader's first use) moves nothing. Down
// as far as the pixel count says at once, up one step at a time and only when the step up is
// predicted to stay under the target. A step up that had to be taken back is not tried again
// for a while, so the picture never pumps between two sizes.
#pragma once

#include <vector>

inline constexpr float SmallestRenderScale = 0.25f;
inline constexpr float RenderScaleStep = 1.0f / 16.0f;

struct ResolutionTuning {
    double targetMs = 30.0;
    double stepIntervalSeconds = 0.5; // at least this long between two steps
    double tooSlow = 1.10;            // median over target by this factor: a step down
    double roomToGrow = 0.80;         // under target by this factor: a step up is considered
    double retrySeconds = 8.0;        // a scale that was too slow is not tried again before this
};

class ResolutionController {
public:
    explicit ResolutionController(const ResolutionTuning& tuning, float startScale = 1.0f);

    // One frame's wall time, ending at nowSeconds (any steady clock). True when the scale
    // changed: the next frame draws at scale().
    bool observe(double frameMs, double nowSeconds);
    float scale() const { return scale_; }

private:
    float stepTo(float wanted) const;

    ResolutionTuning tuning_;
    float scale_ = 1.0f;
    double lastStepSeconds_ = -1.0;
    bool skipNext_ = false;       // the frame after a step pays for the new targets
    std::vector<double> recent_;  // frame times since the last step
    float tooSlowScale_ = 2.0f;   // the smallest scale found too slow lately; 2 = none
    double tooSlowUntil_ = 0.0;
};

// The scale rounded to the nearest step within 0.25..1.
float quantisedRenderScale(float scale);
