// Bounding spheres against the camera frustum.
#include "SceneAssetsFixture.h"

#include "app/Camera.h"
#include "scene/Culling.h"
#include "scene/GameObject.h"
#include "scene/Model.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

TEST(CullingPlane, NormalIsNormalisedAndDistanceMeasuredAlongIt) {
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
    Model cube(scenetest::fixtureDir(), "cube.obj", nullptr);
    const Sphere sphere(cube);
    EXPECT_EQ(sphere.center, vec3(0));
    EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(12.0f));

    // All x negative: the box's maximum x is the largest negative x, not 0.
    Model shifted(scenetest::fixtureDir(), "nomtl.obj", nullptr);
    shifted.mesh.vertices[0].position = vec3(-5, 0, 0);
    shifted.mesh.vertices[1].position = vec3(-3, 1, 0);
    shifted.mesh.vertices[2].position = vec3(-4, 0, 2);
    const Sphere bounds(shifted);
    EXPECT_EQ(bounds.center, vec3(-4, 0.5f, 1));
    EXPECT_FLOAT_EQ(bounds.radius, std::sqrt(4.0f + 1.0f + 4.0f));
}

TEST(CullingSphere, OnOrForwardPlaneNeedsMoreThanMinusRadius) {
    const Plane floor;
    EXPECT_TRUE(Sphere(vec3(0, -0.5f, 0), 1.0f).isOnOrForwardPlane(floor));
    EXPECT_FALSE(Sphere(vec3(0, -1.0f, 0), 1.0f).isOnOrForwardPlane(floor)) << "touching from outside fails";
}

struct FrustumCase {
    const char* name;
    vec3 center;
    float radius; // full diagonal: the test uses half of it
    mat4 modelMatrix;
    vec3 boundsScale;
    float fovDegrees;
    bool visible;
};

const mat4 identity(1.0f);

// Camera at the origin looking down -z, square aspect, near 0.1, far 100.
const FrustumCase frustumCases[] = {
    {"ahead", vec3(0, 0, -10), 2, identity, vec3(1), 45, true},
    {"behindButWithinRadiusOfNear", vec3(0, 0, 0.5f), 2, identity, vec3(1), 45, true},
    {"behind", vec3(0, 0, 5), 2, identity, vec3(1), 45, false},
    {"touchingFarFromOutside", vec3(0, 0, -101), 2, identity, vec3(1), 45, false},
    {"boundsScaleGrowsTheRadius", vec3(0, 0, -101), 2, identity, vec3(1, 3, 2), 45, true},
    {"placedByTheModelMatrix", vec3(0, 0, 0), 2, glm::translate(identity, vec3(0, 0, -50)), vec3(1), 45, true},
    {"modelScaleMovesButDoesNotGrow", vec3(0, 0, -10.1f), 2, glm::scale(identity, vec3(10)), vec3(1), 45, false},
    {"leftOfANarrowFov", vec3(-6, 0, -10), 0.2f, identity, vec3(1), 45, false},
    {"leftInsideAWideFov", vec3(-6, 0, -10), 0.2f, identity, vec3(1), 90, true},
    {"rightOutside", vec3(20, 0, -10), 2, identity, vec3(1), 90, false},
    {"aboveOutside", vec3(0, 20, -10), 2, identity, vec3(1), 90, false},
    {"belowOutside", vec3(0, -20, -10), 2, identity, vec3(1), 90, false},
};

class FrustumTest : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(FrustumTest, SphereAgainstCameraFrustum) {
    const FrustumCase& c = GetParam();
    Camera camera(45.0, 1.0, 0.1, 100.0, true);
    camera.position = vec3(0);
    camera.front = vec3(0, 0, -1);
    camera.up = vec3(0, 1, 0);
    camera.right = vec3(1, 0, 0);
    const Frustum frustum = createFrustumFromCamera(camera, 1.0f, glm::radians(c.fovDegrees), 0.1f, 100.0f);
    EXPECT_EQ(Sphere(c.center, c.radius).isOnFrustum(frustum, c.modelMatrix, c.boundsScale), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrustumTest, ::testing::ValuesIn(frustumCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CullingFrustum, GameObjectIsPlacedByItsModelAndGrownByItsBoundsScale) {
    Camera camera(45.0, 1.0, 0.1, 100.0, true);
    camera.position = vec3(0);
    camera.front = vec3(0, 0, -1);
    camera.up = vec3(0, 1, 0);
    camera.right = vec3(1, 0, 0);
    const Frustum frustum = createFrustumFromCamera(camera, 1.0f, glm::radians(45.0f), 0.1f, 100.0f);
    Model cube(scenetest::fixtureDir(), "cube.obj", nullptr); // radius sqrt(12), tested as 1.73
    GameObject object(&cube);
    cube.setModelMatrix(glm::translate(mat4(1.0f), vec3(0, 0, -101.8f)));
    EXPECT_FALSE(object.isOnFrustum(frustum));
    object.boundsScale = vec3(1, 1.5f, 1);
    EXPECT_TRUE(object.isOnFrustum(frustum));
    cube.setModelMatrix(glm::translate(mat4(1.0f), vec3(0, 0, 10)));
    EXPECT_FALSE(object.isOnFrustum(frustum)) << "behind the camera";
}

TEST(CullingFrustum, FacesPointInwardsFromTheCamera) {
    Camera camera(45.0, 1.0, 0.1, 100.0, true);
    camera.position = vec3(1, 2, 3);
    camera.front = vec3(0, 0, -1);
    camera.up = vec3(0, 1, 0);
    camera.right = vec3(1, 0, 0);
    const Frustum f = createFrustumFromCamera(camera, 2.0f, glm::radians(90.0f), 1.0f, 50.0f);
    EXPECT_EQ(f.nearFace.normal, vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(f.nearFace.distance, -2.0f); // through z = 2
    EXPECT_EQ(f.farFace.normal, vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(f.farFace.distance, -47.0f); // through z = -47
    const vec3 inside = camera.position + vec3(0, 0, -10);
    for (const Plane* p : {&f.topFace, &f.bottomFace, &f.leftFace, &f.rightFace}) {
        EXPECT_NEAR(glm::length(p->normal), 1.0f, 1e-6f);
        EXPECT_GT(p->getSignedDistanceToPlane(inside), 0.0f);
        EXPECT_NEAR(p->getSignedDistanceToPlane(camera.position), 0.0f, 1e-5f);
    }
    // Wider than tall: the side planes lean out twice as far as top and bottom. The face named
    // right is built on the left edge (and top on the bottom one); all six are tested, so the
    // names do not matter.
    EXPECT_NEAR(f.rightFace.normal.x, 1.0f / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(f.leftFace.normal.x, -1.0f / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(f.topFace.normal.y, 1.0f / std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(f.bottomFace.normal.y, -1.0f / std::sqrt(2.0f), 1e-6f);
}

} // namespace
