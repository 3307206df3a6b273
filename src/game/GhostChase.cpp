/*
 * Computes a ghost's step and facing from the unit vector towards its aim point, and a teleport
 * target from that same offset.
 */
#include "game/GhostChase.h"

#include <algorithm>
#include <cmath>

GhostChase chaseStep(vec3 ghost, dvec3 player, float speed, float deltaTime)
{
    GhostChase c;
    c.toAim = vec3(static_cast<float>(player.x - ghost.x), static_cast<float>((player.y - 2.2) - ghost.y),
                   static_cast<float>(player.z - ghost.z));
    const double dx = c.toAim.x, dy = c.toAim.y, dz = c.toAim.z;
    c.distance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // Returning here avoids a division by zero below.
    if (c.distance == 0.0f)
        return c;
    const vec3 u = c.toAim / c.distance;
    c.step = vec3(speed * u.x * deltaTime, std::max(u.y, -0.3f) * speed * deltaTime, speed * u.z * deltaTime);
    c.angle = std::acos(u.z);
    // Facing is acos of the forward component, mirrored for the player's left-hand side.
    if (u.x < 0.0f) {
        // For a positive angle sign is 1 and acos(1) is 0, so pi/2 becomes -pi/2.
        const float sign = c.angle > 0.0f ? 1.0f : (c.angle < 0.0f ? -1.0f : 0.0f);
        c.angle = std::acos(sign) - c.angle;
    }
    return c;
}

vec3 teleportPosition(vec3 toAim, dvec3 player)
{
    return vec3(static_cast<float>((toAim.x + player.x) * 1.1), -1.0f, static_cast<float>((toAim.z + player.z) * 1.1));
}
