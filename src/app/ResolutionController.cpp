#include "app/ResolutionController.h"

#include <algorithm>
#include <cmath>

namespace {

double medianOf(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// Enough frames for the median to ignore a few slow ones, at any frame rate.
constexpr std::size_t FewestFramesToJudge = 5;

} // namespace

float quantisedRenderScale(float scale)
{
    if (!std::isfinite(scale))
        return 1.0f;
    const float steps = std::round(std::clamp(scale, SmallestRenderScale, 1.0f) / RenderScaleStep);
    return std::clamp(steps * RenderScaleStep, SmallestRenderScale, 1.0f);
}

ResolutionController::ResolutionController(const ResolutionTuning& tuning, float startScale)
    : tuning_(tuning), scale_(quantisedRenderScale(startScale))
{
}

float ResolutionController::stepTo(float wanted) const { return quantisedRenderScale(wanted); }

bool ResolutionController::observe(double frameMs, double nowSeconds)
{
    if (lastStepSeconds_ < 0.0)
        lastStepSeconds_ = nowSeconds;
    if (skipNext_) {
        skipNext_ = false;
        return false;
    }
    if (!std::isfinite(frameMs) || frameMs < 0.0)
        return false;
    recent_.push_back(frameMs);
    if (nowSeconds - lastStepSeconds_ < tuning_.stepIntervalSeconds || recent_.size() < FewestFramesToJudge)
        return false;

    const double ratio = medianOf(recent_) / tuning_.targetMs;
    float next = scale_;
    if (ratio > tuning_.tooSlow) {
        // The frame's cost follows the pixel count, the square of the scale; the fixed part of
        // it makes this guess fall short, never overshoot, so a second step may follow.
        next = std::min(stepTo(scale_ / static_cast<float>(std::sqrt(ratio))), scale_ - RenderScaleStep);
        if (tooSlowUntil_ <= nowSeconds || scale_ < tooSlowScale_)
            tooSlowScale_ = scale_;
        tooSlowUntil_ = nowSeconds + tuning_.retrySeconds;
    } else if (ratio < tuning_.roomToGrow) {
        const float up = stepTo(scale_ + RenderScaleStep);
        const double predicted = ratio * (up / scale_) * (up / scale_);
        const bool knownTooSlow = nowSeconds < tooSlowUntil_ && up >= tooSlowScale_;
        if (predicted < 1.0 && !knownTooSlow)
            next = up;
    }
    // The window keeps sliding while nothing changes, so a slow drift is seen within a second.
    if (next == scale_) {
        if (recent_.size() > 4 * FewestFramesToJudge && nowSeconds - lastStepSeconds_ > 2 * tuning_.stepIntervalSeconds)
            recent_.erase(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recent_.size() / 2));
        return false;
    }
    next = std::clamp(next, SmallestRenderScale, 1.0f);
    if (next == scale_)
        return false;
    scale_ = next;
    lastStepSeconds_ = nowSeconds;
    recent_.clear();
    skipNext_ = true;
    return true;
}
