// How many fixed steps the world takes in a frame. Below 60 frames a second it takes as many
// as the frame's time holds, so stones keep real time with the player and the ghosts; at most
// MaxPhysicsStepsPerFrame, and time beyond that is dropped rather than banked, so a slow
// stretch is never paid back later by a world running faster than real time.
#pragma once

inline constexpr float PhysicsStepSeconds = 1.0f / 60.0f;
inline constexpr int MaxPhysicsStepsPerFrame = 4;

struct PhysicsClock {
    double accumulator = 0.0; // game time not yet stepped, under one step between frames

    // Banks deltaTime and returns the number of steps to take now. A frame of at most one
    // step's length takes at most one step, as it always has.
    int stepsFor(double deltaTime);
};
