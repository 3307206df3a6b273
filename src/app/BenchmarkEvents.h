// The moments of play that could stall a frame, driven into every loop of a --benchmark walk
// at fixed frames so the report's percentiles cover them: a burst of specks in front of the
// player, a reset (a new level built, its GPU objects made on its first draw), and the ghosts
// spawning back one a frame after it.
#pragma once

#include "app/BenchmarkGhosts.h"
#include "app/BenchmarkReport.h"

#include <optional>

class Camera;
class Game;

inline constexpr long BenchmarkBurstFrame = 40;
inline constexpr long BenchmarkResetFrame = 80;

class BenchmarkEvents {
public:
    // spawns brings the ghosts back after a reset as the warm-up brought them in first.
    BenchmarkEvents(Game& game, const Camera& camera, GhostWarmUp& spawns)
        : game_(game), camera_(camera), spawns_(spawns)
    {
    }
    // Before measured frame number frame (0-based), outside the frame's timing: which event
    // that frame will hold, if any.
    std::optional<BenchmarkEvent> beforeFrame(long frame);

private:
    Game& game_;
    const Camera& camera_;
    GhostWarmUp& spawns_;
    bool respawning_ = false;
};
