#pragma once
// Small painting helpers shared by the generators that draw images from shapes.
#include "Image.h"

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

// A square RGBA image whose every pixel averages kSupersample x kSupersample premultiplied
// samples of sample(u, v), u and v across 0..1. Stored as straight (not premultiplied) colour,
// as the game blends with source alpha.
template <class Sampler>
Image supersampledImage(int size, Sampler sample)
{
    ColorField field(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const float u = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSupersample) / static_cast<float>(size);
                    const float v = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSupersample) / static_cast<float>(size);
                    sum += sample(u, v);
                }
            }
            sum /= static_cast<float>(kSupersample * kSupersample);
            const glm::vec3 rgb = sum.w > 0.0f ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
            field.at(px, py) = glm::vec4(rgb, sum.w);
        }
    }
    return toImage(field, 4);
}

} // namespace assetgen
