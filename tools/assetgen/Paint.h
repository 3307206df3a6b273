#pragma once
// Small painting helpers shared by the generators that draw images from shapes.
#include <glm/glm.hpp>

#include <algorithm>

namespace assetgen {

// Samples per pixel side when a shape's edge is anti-aliased by supersampling.
inline constexpr int kSupersample = 4;

inline float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Premultiplied "over" of a colour with coverage onto an accumulator.
inline void over(glm::vec4& dst, glm::vec3 color, float alpha)
{
    dst = glm::vec4(glm::vec3(dst) * (1.0f - alpha) + color * alpha, dst.w * (1.0f - alpha) + alpha);
}

} // namespace assetgen
