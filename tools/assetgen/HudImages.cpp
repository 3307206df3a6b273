#include "HudImages.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// The classic heart curve; negative inside.
float heartField(float x, float y)
{
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y;
}

} // namespace

Image makeHeart(int size)
{
    const float extent = 1.45f; // heart coordinates covered by half the image
    return supersampledImage(size, [extent](float u, float v) {
        const float x = (u * 2.0f - 1.0f) * extent - 0.08f;
        const float y = (1.0f - v * 2.0f) * extent + 0.05f;
        glm::vec4 c(0.0f); // premultiplied
        const float f = heartField(x, y);
        if (f <= 0.0f) {
            // Distance to the edge, approximated from the field and its gradient.
            const float e = 1e-3f;
            const float gx = (heartField(x + e, y) - heartField(x - e, y)) / (2.0f * e);
            const float gy = (heartField(x, y + e) - heartField(x, y - e)) / (2.0f * e);
            const float dist = -f / std::max(std::hypot(gx, gy), 1e-4f);
            const float shade = std::clamp(0.55f + 0.35f * y - 0.15f * x, 0.0f, 1.0f);
            glm::vec3 body = glm::mix(glm::vec3(0.45f, 0.02f, 0.06f), glm::vec3(0.95f, 0.12f, 0.16f), shade);
            const float gloss = std::exp(-(std::pow((x + 0.45f) / 0.28f, 2.0f) + std::pow((y - 0.55f) / 0.18f, 2.0f)));
            body = glm::mix(body, glm::vec3(1.0f, 0.8f, 0.82f), gloss * 0.85f);
            const float rim = 1.0f - smoothstep(0.05f, 0.11f, dist);
            body = glm::mix(body, glm::vec3(0.22f, 0.0f, 0.03f), rim);
            over(c, body, 1.0f);
        }
        // Four-pointed sparkle on the upper right lobe: an astroid with a soft glow.
        const float dx = std::abs(x - 0.86f) / 0.8f;
        const float dy = std::abs(y - 1.02f) / 0.8f;
        const float star = std::sqrt(dx) + std::sqrt(dy);
        const float starAlpha = 1.0f - smoothstep(0.55f, 0.75f, star);
        const float glow = std::exp(-(dx * dx + dy * dy) * 18.0f) * 0.8f;
        over(c, glm::vec3(1.0f, 0.97f, 0.85f), std::clamp(std::max(starAlpha, glow), 0.0f, 1.0f));
        return c;
    });
}

Image makeParticle(int size)
{
    ColorField field(size, size);
    fill(field, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float soft = std::exp(-r * r * 4.5f) * (1.0f - smoothstep(0.8f, 1.0f, r));
        const float core = std::exp(-r * r * 40.0f) * 0.35f;
        // White speck: the particle's own colour comes from its instance attribute.
        return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(soft + core, 0.0f, 1.0f));
    });
    return toImage(field, 4);
}

} // namespace assetgen
