// Bounding spheres of the game's objects against the camera's frustum.
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/GameObject.h"
#include "scene/Culling.h"
#include "scene/Model.h"
#include "support/SceneAssets.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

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

void PrintTo(const FrustumCase& c, std::ostream* os) { *os << c.name; }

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
    Model cube(scenetest::fixtureDir(), "cube.obj", Surface::Textured); // radius sqrt(12), tested as 1.73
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

// The forest is one object with a sphere per tree: it stays while any tree is in view, even
// when the last tree, whose place the object's matrix holds, stands behind the camera.
TEST(CullingFrustum, InstancedObjectStaysWhileAnyInstanceIsInView) {
    Camera camera(60.0, 1.0, 0.1, 45.0, false);
    camera.position = vec3(0);
    camera.updateVectors(); // looking down -z
    const Frustum frustum = cullingFrustum(camera);
    auto forest = [](std::vector<vec3> places) {
        std::vector<mat4> matrices;
        std::vector<mat3> normals;
        for (const vec3& p : places) {
            matrices.push_back(glm::scale(glm::translate(mat4(1.0f), p), vec3(0.5f)));
            normals.emplace_back(1.0f);
        }
        auto model = std::make_unique<Model>(scenetest::fixtureDir(), "cube.obj", Surface::Instanced,
                                             static_cast<int>(places.size()), matrices, normals);
        // The fixture has no textures, so its mesh was built plain; instance it as the forest's is.
        model->mesh.instanceCount = static_cast<int>(places.size());
        model->mesh.instanceMatrices = matrices;
        model->setModelMatrix(matrices.back());
        return model;
    };
    const auto seen = forest({vec3(30, 0, 0), vec3(2, 0, -20), vec3(0, 0, 8)});
    EXPECT_TRUE(GameObject(seen.get()).isOnFrustum(frustum));
    const auto unseen = forest({vec3(30, 0, 0), vec3(0, 0, 20), vec3(0, 0, 8)});
    EXPECT_FALSE(GameObject(unseen.get()).isOnFrustum(frustum));
    // The largest scale of an instance grows its sphere: a tree 2.5 units behind the eye
    // reaches forward past the near plane only when it is large.
    const auto large = forest({vec3(0, 0, 2.5f), vec3(0, 0, 30)});
    large->mesh.instanceMatrices[0] = glm::scale(glm::translate(mat4(1.0f), vec3(0, 0, 2.5f)), vec3(1, 2, 1));
    EXPECT_TRUE(GameObject(large.get()).isOnFrustum(frustum));
    large->mesh.instanceMatrices[0] = glm::translate(mat4(1.0f), vec3(0, 0, 2.5f));
    EXPECT_FALSE(GameObject(large.get()).isOnFrustum(frustum));
}

} // namespace
