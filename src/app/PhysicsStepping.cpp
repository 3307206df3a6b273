#include "app/PhysicsStepping.h"

#include <cmath>

int PhysicsClock::stepsFor(double deltaTime)
{
    if (!(deltaTime > 0.0))
        deltaTime = 0.0;
    // The step as the world takes it, in single precision, so the comparison below matches
    // the one frames of exactly one step have always made.
    const double step = static_cast<double>(PhysicsStepSeconds);
    // "--fixed-dt 0.0166667" is a hair longer than a step; it must stay one step a frame.
    const int cap = deltaTime <= step * 1.001 ? 1 : MaxPhysicsStepsPerFrame;
    accumulator += deltaTime;
    const double due = std::floor(accumulator / step);
    if (due <= cap) {
        accumulator -= due * step;
        return static_cast<int>(due);
    }
    accumulator = 0.0;
    return cap;
}
