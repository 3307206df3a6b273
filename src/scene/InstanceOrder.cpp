#include "scene/InstanceOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The plane a*x + b*y + c*z + d >= 0 as the frustum's normal and distance.
Plane planeFromRow(const vec4& row)
{
    Plane plane;
    const float length = glm::length(vec3(row));
    // Planes float cannot resolve (near and far too far apart) bound nothing rather than go NaN.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(row.w)) {
        plane.normal = vec3(0.0f);
        plane.distance = -std::numeric_limits<float>::max();
        return plane;
    }
    plane.normal = vec3(row) / length;
    plane.distance = -row.w / length;
    return plane;
}

bool instanceOnFrustum(const mat4& m, const Sphere& meshBounds, const Frustum& frustum)
{
    return placedOnFrustum(meshBounds, m, frustum);
}

} // namespace

bool placedOnFrustum(const Sphere& meshBounds, const mat4& placement, const Frustum& frustum)
{
    const mat4& m = placement;
    const vec3 scale(glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2])));
    return meshBounds.isOnFrustum(frustum, m, scale);
}

Frustum frustumFromViewProjection(const mat4& m)
{
    // Rows of the matrix (glm is column-major): a clip-space bound is row 4 +/- row k.
    const mat4 t = glm::transpose(m);
    Frustum frustum;
    frustum.leftFace = planeFromRow(t[3] + t[0]);
    frustum.rightFace = planeFromRow(t[3] - t[0]);
    frustum.bottomFace = planeFromRow(t[3] + t[1]);
    frustum.topFace = planeFromRow(t[3] - t[1]);
    frustum.nearFace = planeFromRow(t[3] + t[2]);
    frustum.farFace = planeFromRow(t[3] - t[2]);
    return frustum;
}

Frustum cutOffBeyond(const Frustum& view, const vec3& eye, float distance)
{
    const vec3 ahead = view.nearFace.normal;
    if (!(glm::dot(ahead, ahead) > 0.0f))
        return view;
    Frustum cut = view;
    cut.farFace = Plane(eye + ahead * distance, -ahead);
    return cut;
}

void orderVisibleInstances(const std::vector<mat4>& instanceMatrices, const Sphere& meshBounds, const Frustum& view,
                           const vec3& eye, std::vector<std::uint32_t>& order)
{
    std::vector<std::pair<float, std::uint32_t>> byDistance;
    byDistance.reserve(instanceMatrices.size());
    for (std::size_t i = 0; i < instanceMatrices.size(); ++i) {
        const mat4& m = instanceMatrices[i];
        if (!instanceOnFrustum(m, meshBounds, view))
            continue;
        const vec3 toInstance = vec3(m[3]) - eye;
        byDistance.emplace_back(glm::dot(toInstance, toInstance), static_cast<std::uint32_t>(i));
    }
    // Ties keep their index order, so the same view always gives the same order.
    std::sort(byDistance.begin(), byDistance.end());
    order.clear();
    for (const auto& entry : byDistance)
        order.push_back(entry.second);
}

bool anyInstanceOnFrustum(const std::vector<mat4>& instanceMatrices, const Sphere& meshBounds, const Frustum& frustum)
{
    return std::any_of(instanceMatrices.begin(), instanceMatrices.end(),
                       [&](const mat4& m) { return instanceOnFrustum(m, meshBounds, frustum); });
}
