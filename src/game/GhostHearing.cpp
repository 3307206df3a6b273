#include "game/GhostHearing.h"

#include "game/Camera.h"

#include <algorithm>
#include <cmath>

audio::Listener listenerAt(const Camera& camera) { return {camera.getPosition(), camera.front, camera.up}; }

// The same basis OpenAL builds from the orientation: ahead along forward, right across forward
// and up, whatever their lengths.
Heard hear(const audio::Listener& listener, vec3 position)
{
    const vec3 toGhost = position - listener.position;
    const vec3 ahead = glm::normalize(listener.forward);
    const vec3 right = glm::normalize(glm::cross(ahead, listener.up));
    return {glm::length(toGhost), glm::dot(toGhost, right), glm::dot(toGhost, ahead)};
}

const char* directionWords(const Heard& heard)
{
    if (std::abs(heard.right) <= heard.ahead)
        return "ahead";
    if (std::abs(heard.right) <= -heard.ahead)
        return "behind you";
    return heard.right < 0.0f ? "to the left" : "to the right";
}

float mistFade(float distance)
{
    using namespace ghostvoice;
    return std::clamp((MistEnd - distance) / (MistEnd - MistFadeStart), 0.0f, 1.0f);
}

float distanceGain(float distance)
{
    using namespace ghostvoice;
    const float d = std::clamp(distance, ReferenceDistance, MaxDistance);
    return ReferenceDistance / (ReferenceDistance + Rolloff * (d - ReferenceDistance));
}

audio::Placement ghostVoicePlacement(std::size_t ghost, vec3 position)
{
    using namespace ghostvoice;
    // Golden-ratio steps spread any number of ghosts evenly, and the same ghost always sounds
    // the same, without drawing from the game's random sequence.
    const auto spread = [ghost](double step) {
        const double x = static_cast<double>(ghost) * step;
        return static_cast<float>(x - std::floor(x));
    };
    audio::Placement placement;
    placement.position = position;
    placement.referenceDistance = ReferenceDistance;
    placement.rolloff = Rolloff;
    placement.maxDistance = MaxDistance;
    placement.pitch = 0.9f + 0.2f * spread(0.6180339887);
    placement.startSeconds = (VoiceSeconds - 0.1f) * spread(0.3819660113);
    return placement;
}
