// Planes and bounding spheres: the culling maths, without a camera.
#include "scene/Culling.h"
#include "scene/Model.h"
#include "support/SceneAssets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CullingPlane, NormalIsNormalisedAndDistanceMeasuredAlongIt) {
    // Takes a point and a normal. (0, 4, 0) shrinks to unit length, and the distance is the point
    // projected on it: 2. A point at y = 5 then lies 5 - 2 = 3 in front, one at y = -1 lies 3
    // behind.
    const Plane plane(vec3(0, 2, 0), vec3(0, 4, 0));
    EXPECT_EQ(plane.normal, vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(plane.distance, 2.0f);
    EXPECT_FLOAT_EQ(plane.getSignedDistanceToPlane(vec3(7, 5, 1)), 3.0f);
    EXPECT_FLOAT_EQ(plane.getSignedDistanceToPlane(vec3(0, -1, 0)), -3.0f);
    const Plane flat;
    EXPECT_EQ(flat.normal, vec3(0, 1, 0));
    EXPECT_EQ(flat.distance, 0.0f);
}

TEST(CullingSphere, EnclosesTheModelWithTheFullDiagonalAsRadius) {
    Model cube(scenetest::fixtureDir(), "cube.obj", Surface::Textured);
    const Sphere sphere(cube);
    EXPECT_EQ(sphere.center, vec3(0));
    // The diagonal of a box 2 units on a side, twice what enclosing it needs.
    EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(12.0f));

    // All x negative: the box's maximum x is the largest negative x, not 0.
    Model shifted(scenetest::fixtureDir(), "nomtl.obj", Surface::Textured);
    // The box spans x -5 to -3, y 0 to 1 and z 0 to 2, so its diagonal is the root of 9.
    shifted.mesh.vertices[0].position = vec3(-5, 0, 0);
    shifted.mesh.vertices[1].position = vec3(-3, 1, 0);
    shifted.mesh.vertices[2].position = vec3(-4, 0, 2);
    const Sphere bounds(shifted);
    EXPECT_EQ(bounds.center, vec3(-4, 0.5f, 1));
    EXPECT_FLOAT_EQ(bounds.radius, std::sqrt(4.0f + 1.0f + 4.0f));
}

TEST(CullingSphere, OnOrForwardPlaneNeedsMoreThanMinusRadius) {
    const Plane floor;
    // -0.5 is above -1 and passes; -1.0 equals the limit and fails.
    EXPECT_TRUE(Sphere(vec3(0, -0.5f, 0), 1.0f).isOnOrForwardPlane(floor));
    EXPECT_FALSE(Sphere(vec3(0, -1.0f, 0), 1.0f).isOnOrForwardPlane(floor)) << "touching from outside fails";
}

} // namespace
