// Which instances of an instanced model to draw this frame, and in what order.
#pragma once

#include "core/Math.h"
#include "scene/Culling.h"

#include <cstdint>
#include <vector>

// The exact view volume of a view-projection matrix, every plane facing inwards. Unlike the
// culling frustum (F8), which uses its own narrower angle, nothing inside it is ever on screen
// beyond it, so what it leaves out is invisible.
Frustum frustumFromViewProjection(const mat4& viewProjection);

// view with its far face moved to distance ahead of eye (along the view's direction); view
// itself when its near face has no direction.
Frustum cutOffBeyond(const Frustum& view, const vec3& eye, float distance);

// Whether meshBounds, placed by placement and grown by its largest column scale, reaches into
// the frustum.
bool placedOnFrustum(const Sphere& meshBounds, const mat4& placement, const Frustum& frustum);

// Fills order with the indices of the instances whose bounding sphere (meshBounds placed and
// grown by the instance matrix) reaches into view, nearest to eye first. Drawn in that order,
// hidden fragments fail the depth test before they are shaded, which is most of what a software
// rasteriser pays for in a forest.
void orderVisibleInstances(const std::vector<mat4>& instanceMatrices, const Sphere& meshBounds, const Frustum& view,
                           const vec3& eye, std::vector<std::uint32_t>& order);

// Whether any instance's bounding sphere reaches into the frustum: the whole forest is one
// object to cull, but no one tree stands for all of them.
bool anyInstanceOnFrustum(const std::vector<mat4>& instanceMatrices, const Sphere& meshBounds, const Frustum& frustum);
