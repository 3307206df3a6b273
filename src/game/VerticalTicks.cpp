#include "game/VerticalTicks.h"

#include <algorithm>
#include <cmath>

VerticalTicks verticalTicksFor(float deltaTime)
{
    // The first frame of a run lasts no time yet has always counted as a tick of the factor;
    // it still does, so the drop at the start is the one it always was.
    if (!(deltaTime > 0.0f))
        return {1, 0.0f, 1.0f};
    double ticks = static_cast<double>(deltaTime) / VerticalTickSeconds;
    const double whole = std::round(ticks);
    if (whole >= 1.0 && std::abs(ticks - whole) < 1e-3)
        ticks = whole;
    ticks = std::min(ticks, static_cast<double>(MaxVerticalTicksPerFrame));
    const int substeps = std::max(1, static_cast<int>(std::ceil(ticks)));
    if (substeps == 1)
        return {1, deltaTime, static_cast<float>(ticks)};
    const double seconds = ticks * VerticalTickSeconds;
    return {substeps, static_cast<float>(seconds / substeps), static_cast<float>(ticks / substeps)};
}
