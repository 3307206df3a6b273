/*
 * Draws a mesh into a square image on the CPU. The bounding box fixes the centre and scale,
 * triangles are projected along the view direction, and a covered pixel has to pass a depth test
 * before it is textured and lit. Triangle order therefore matters only where depths tie, and there
 * the first one drawn wins.
 */
#include "ModelPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {
namespace {

glm::vec3 sample(const Image& texture, glm::vec2 uv)
{
    // Same orientation as the game: OBJ v grows towards the image's top row.
    const float u = uv.x - std::floor(uv.x);
    // Wraps uv into a single repeat, so -0.25 reads as 0.75.
    const float v = uv.y - std::floor(uv.y);
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(texture.width)), 0, texture.width - 1);
    // v = 0 gives exactly the image height, one row past the end; the clamp brings it back to the
    // bottom row.
    const int y = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(texture.height)), 0, texture.height - 1);
    const std::uint8_t* px = texture.at(x, y);
    return texture.channels >= 3 ? glm::vec3(px[0], px[1], px[2]) / 255.0f : glm::vec3(px[0] / 255.0f);
}

} // namespace

Image renderPreview(const MeshBuilder& mesh, const Image& texture, int size, glm::vec3 eye)
{
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const MeshVertex& v : mesh.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f;
    const glm::vec3 forward = -glm::normalize(eye);
    // eye must be neither zero nor straight up or down, or there is no length here to normalise.
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
    const glm::vec3 up = glm::cross(right, forward);
    // The half diagonal takes 0.48 of the size whatever the direction: at size 256 and radius 2
    // the scale is 61.44, so the farthest corner stays within 122.88 pixels of the middle.
    const float scale = static_cast<float>(size) * 0.48f / radius;
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 0.8f, 0.5f));

    const auto project = [&](glm::vec3 p) {
        const glm::vec3 d = p - centre;
        return glm::vec3(static_cast<float>(size) * 0.5f + glm::dot(d, right) * scale,
                         static_cast<float>(size) * 0.5f - glm::dot(d, up) * scale, glm::dot(d, forward));
    };

    Image image(size, size, 4);
    std::vector<float> depth(static_cast<std::size_t>(size * size), std::numeric_limits<float>::max());
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const MeshVertex* v[3] = {&vertices[static_cast<std::size_t>(indices[i])],
                                  &vertices[static_cast<std::size_t>(indices[i + 1])],
                                  &vertices[static_cast<std::size_t>(indices[i + 2])]};
        const glm::vec3 s[3] = {project(v[0]->position), project(v[1]->position), project(v[2]->position)};
        // Screen y points down, so a front face (counter-clockwise in view) has negative area here.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        // Also drops triangles seen edge-on, whose zero area would be divided by below.
        if (area >= 0.0f) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // Each weight is a sub-triangle's area over the whole. Both are negative for a
                // point inside, so the weights come out positive. Without perspective, depth and
                // uv can be blended with them directly.
                const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
                float& stored = depth[static_cast<std::size_t>(y * size + x)];
                // Depth grows away from the viewer, so the smaller value wins.
                if (z >= stored) {
                    continue;
                }
                stored = z;
                const glm::vec3 n = glm::normalize(w0 * v[0]->normal + w1 * v[1]->normal + w2 * v[2]->normal);
                const glm::vec2 uv = w0 * v[0]->uv + w1 * v[1]->uv + w2 * v[2]->uv;
                // Brightness runs from 0.3 in shade to 1.2 facing the light, which is why the
                // clamp below is needed. The light is fixed to the model's axes and does not turn
                // with eye.
                const glm::vec3 c = sample(texture, uv) * (0.3f + 0.9f * std::max(glm::dot(n, light), 0.0f));
                std::uint8_t* out = image.at(x, y);
                for (int k = 0; k < 3; ++k) {
                    out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
                }
                out[3] = 255;
            }
        }
    }
    return image;
}

} // namespace assetgen
