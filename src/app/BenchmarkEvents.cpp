#include "app/BenchmarkEvents.h"

#include "app/BenchmarkPath.h"
#include "game/Camera.h"
#include "game/Game.h"

namespace {
// Close enough to fill a good part of the screen, as a hit does.
constexpr float BurstDistance = 3.0f;
} // namespace

std::optional<BenchmarkEvent> BenchmarkEvents::beforeFrame(long frame)
{
    const long inLoop = frame % PathLoopFrames;
    if (inLoop == BenchmarkResetFrame) {
        // The update acts on the request as it does when the reset timer makes it.
        game_.requestReset();
        respawning_ = true;
        return BenchmarkEvent::Reset;
    }
    if (respawning_) {
        respawning_ = spawns_.beforeFrame();
        if (respawning_)
            return BenchmarkEvent::Spawn;
    }
    if (inLoop == BenchmarkBurstFrame) {
        vec3 ahead = camera_.front;
        ahead.y = 0.0f;
        ahead = glm::length(ahead) > 0.0f ? glm::normalize(ahead) : vec3(0.0f, 0.0f, -1.0f);
        const vec3 at = camera_.getPosition() + ahead * BurstDistance;
        game_.burstAt(vec3(at.x, 0.0f, at.z));
        return BenchmarkEvent::Burst;
    }
    return std::nullopt;
}
