#include "Icon.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Coverage of a conifer: three stacked triangles on a short trunk. x, y in icon units
// (y up); the tree stands at baseX on y = 0 with the given height.
bool insideTree(float x, float y, float baseX, float height)
{
    const float dx = std::abs(x - baseX);
    if (y >= 0.0f && y < height * 0.12f && dx < height * 0.035f)
        return true;
    for (int tier = 0; tier < 3; ++tier) {
        const float bottom = height * (0.1f + 0.25f * static_cast<float>(tier));
        const float top = bottom + height * (0.5f - 0.08f * static_cast<float>(tier));
        const float halfWidth = height * (0.26f - 0.06f * static_cast<float>(tier));
        if (y >= bottom && y <= top && dx <= halfWidth * (top - y) / (top - bottom))
            return true;
    }
    return false;
}

// The ghost: a round head on a sheet whose hem waves.
bool insideGhost(float x, float y)
{
    const float cx = 0.0f;
    const float headY = 0.58f;
    const float r = 0.2f;
    if (std::hypot(x - cx, y - headY) < r)
        return true;
    const float hem = 0.2f + 0.035f * std::cos((x - cx) / r * 7.85f);
    return std::abs(x - cx) < r && y <= headY && y >= hem;
}

bool insideEye(float x, float y)
{
    const auto ellipse = [](float dx, float dy, float rx, float ry) { return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) < 1.0f; };
    // Two eyes and a mouth open in a wail.
    return ellipse(x + 0.075f, y - 0.6f, 0.035f, 0.055f) || ellipse(x - 0.075f, y - 0.6f, 0.035f, 0.055f)
           || ellipse(x, y - 0.47f, 0.045f, 0.06f);
}

glm::vec4 sample(float u, float v)
{
    // Icon units: x in [-0.5, 0.5] across, y in [0, 1] from the bottom.
    const float x = u - 0.5f;
    const float y = 1.0f - v;
    glm::vec4 c(0.0f);
    // A rounded square of night sky, so the icon reads on light and dark panels alike.
    const float corner = 0.12f;
    const float qx = std::max(std::abs(x) - (0.5f - corner), 0.0f);
    const float qy = std::max(std::abs(y - 0.5f) - (0.5f - corner), 0.0f);
    if (std::hypot(qx, qy) > corner)
        return c;
    over(c, glm::mix(glm::vec3(0.02f, 0.03f, 0.06f), glm::vec3(0.1f, 0.14f, 0.24f), y), 1.0f);
    // Moon and its haze, top right.
    const float moon = std::hypot(x - 0.26f, y - 0.8f);
    over(c, glm::vec3(0.75f, 0.8f, 0.9f), std::exp(-moon * moon * 60.0f) * 0.35f);
    if (moon < 0.085f)
        over(c, glm::vec3(0.93f, 0.92f, 0.82f), 1.0f);
    // Mist over the forest floor.
    over(c, glm::vec3(0.25f, 0.3f, 0.35f), smoothstep(0.35f, 0.0f, y) * 0.6f);
    // Far trees, dim; near trees, black, framing the ghost.
    const glm::vec3 far(0.07f, 0.1f, 0.12f);
    for (const float bx : {-0.33f, -0.16f, 0.17f, 0.36f})
        if (insideTree(x, y - 0.08f, bx, 0.5f))
            over(c, far, 1.0f);
    const glm::vec3 near(0.01f, 0.02f, 0.02f);
    for (const float bx : {-0.42f, 0.43f})
        if (insideTree(x, y + 0.02f, bx, 0.85f))
            over(c, near, 1.0f);
    // The ghost's glow, then the ghost.
    const float glowR = std::hypot(x, (y - 0.45f) * 0.8f);
    over(c, glm::vec3(0.6f, 0.85f, 1.0f), std::exp(-glowR * glowR * 18.0f) * 0.45f);
    if (insideGhost(x, y)) {
        const float shade = std::clamp(0.75f + 0.5f * (y - 0.4f) - 0.4f * x, 0.0f, 1.0f);
        over(c, glm::mix(glm::vec3(0.62f, 0.72f, 0.82f), glm::vec3(0.97f, 0.99f, 1.0f), shade), 1.0f);
        if (insideEye(x, y))
            over(c, glm::vec3(0.03f, 0.04f, 0.08f), 1.0f);
    }
    return c;
}

} // namespace

Image makeIcon(int size) { return supersampledImage(size, sample); }

} // namespace assetgen
