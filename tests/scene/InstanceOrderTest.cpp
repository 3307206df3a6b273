// Choosing and ordering the instances of an instanced model for one frame. No GL.
#include "scene/InstanceOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The eye at the origin looking down -z, 60 degrees high, square, from 0.1 to 45.
mat4 viewProjection() {
    const mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 45.0f);
    const mat4 view = glm::lookAt(vec3(0), vec3(0, 0, -1), vec3(0, 1, 0));
    return projection * view;
}

mat4 placed(vec3 position, float scale = 1.0f) {
    return glm::scale(glm::translate(mat4(1.0f), position), vec3(scale));
}

// A unit-diameter mesh: the full diagonal is the radius the sphere test halves.
const Sphere unitBounds(vec3(0), 1.0f);

struct ViewCase {
    const char* name;
    vec3 point;
    bool inside;
};

const ViewCase viewCases[] = {
    {"straightAhead", vec3(0, 0, -10), true},
    {"nearTheFarPlane", vec3(0, 0, -44.9f), true},
    {"beyondTheFarPlane", vec3(0, 0, -45.1f), false},
    {"behindTheEye", vec3(0, 0, 5), false},
    {"closerThanTheNearPlane", vec3(0, 0, -0.05f), false},
    {"justInsideTheRightEdge", vec3(5.7f, 0, -10), true},  // tan 30 * 10 = 5.77
    {"justOutsideTheRightEdge", vec3(5.9f, 0, -10), false},
    {"justInsideTheTopEdge", vec3(0, 5.7f, -10), true},
    {"justOutsideTheBottomEdge", vec3(0, -5.9f, -10), false},
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewVolumeTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewVolumeTest, PlanesOfTheMatrixBoundWhatIsOnScreen) {
    const ViewCase& c = GetParam();
    const Frustum view = frustumFromViewProjection(viewProjection());
    const Plane* planes[] = {&view.leftFace, &view.rightFace, &view.bottomFace,
                             &view.topFace, &view.nearFace, &view.farFace};
    bool inside = true;
    for (const Plane* plane : planes) {
        EXPECT_NEAR(glm::length(plane->normal), 1.0f, 1e-5f);
        inside = inside && plane->getSignedDistanceToPlane(c.point) > 0.0f;
    }
    EXPECT_EQ(inside, c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewVolumeTest, ::testing::ValuesIn(viewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceOrder, KeepsWhatReachesIntoViewNearestFirst) {
    const std::vector<mat4> instances = {
        placed(vec3(0, 0, -30)),      // 0: far
        placed(vec3(0, 0, 10)),       // 1: behind
        placed(vec3(1, 0, -5)),       // 2: near
        placed(vec3(0, 0, -60)),      // 3: beyond the far plane
        placed(vec3(-2, 0, -12)),     // 4: middle
        placed(vec3(6.2f, 0, -10)),   // 5: centre off screen, but its radius 0.5 reaches in
        placed(vec3(7.5f, 0, -10), 4), // 6: far off to the side, grown four times: radius 2 reaches in
        placed(vec3(7.5f, 0, -10)),   // 7: the same without the growth: out
    };
    std::vector<std::uint32_t> order = {99}; // whatever was there is replaced
    orderVisibleInstances(instances, unitBounds, frustumFromViewProjection(viewProjection()), vec3(0), order);
    EXPECT_THAT(order, ElementsAre(2, 5, 4, 6, 0));
}

TEST(InstanceOrder, BoundsCentreOffTheOriginMovesWithTheInstance) {
    // A tall mesh whose centre sits 10 above its origin: only the centre is on screen.
    const Sphere tall(vec3(0, 10, 0), 1.0f);
    const std::vector<mat4> instances = {placed(vec3(0, -10, -15))};
    std::vector<std::uint32_t> order;
    orderVisibleInstances(instances, tall, frustumFromViewProjection(viewProjection()), vec3(0), order);
    EXPECT_THAT(order, ElementsAre(0));
    orderVisibleInstances(instances, unitBounds, frustumFromViewProjection(viewProjection()), vec3(0), order);
    EXPECT_THAT(order, IsEmpty()) << "the origin itself is below the view";
}

// A single object (a ghost, a stone) is left out of the draw by the same test: its bounds turn
// and shrink with its matrix, so an off-centre mesh turned into view is kept.
TEST(InstanceOrder, SingleObjectsBoundsFollowTheirTurnAndScale) {
    const Frustum view = frustumFromViewProjection(viewProjection());
    // Centre 10 along +x of the mesh: at (10, 0, -15) it is off to the right.
    const Sphere sideways(vec3(10, 0, 0), 1.0f);
    const mat4 at = placed(vec3(0, 0, -15));
    EXPECT_FALSE(placedOnFrustum(sideways, at, view));
    // Turned a quarter about y, +x becomes -z: straight ahead.
    EXPECT_TRUE(placedOnFrustum(sideways, glm::rotate(at, glm::radians(90.0f), vec3(0, 1, 0)), view));
    // Halved (as the backpack is), the centre comes to (5, 0, -15): in view, tan 30 * 15 = 8.7.
    EXPECT_TRUE(placedOnFrustum(sideways, placed(vec3(0, 0, -15), 0.5f), view));
    EXPECT_FALSE(placedOnFrustum(unitBounds, placed(vec3(0, 0, 3)), view)) << "behind the eye";
}

// What the mist hides is cut off by depth ahead of the eye: a sphere reaching back over the
// cut stays, one wholly past it goes, whatever the view's own far plane says.
TEST(InstanceOrder, CutOffBeyondKeepsWhatReachesBackOverTheDistance) {
    const Frustum cut = cutOffBeyond(frustumFromViewProjection(viewProjection()), vec3(0), 20.0f);
    EXPECT_TRUE(placedOnFrustum(unitBounds, placed(vec3(0, 0, -19.9f)), cut));
    EXPECT_TRUE(placedOnFrustum(unitBounds, placed(vec3(0, 0, -20.4f)), cut)) << "its radius 0.5 reaches back";
    EXPECT_FALSE(placedOnFrustum(unitBounds, placed(vec3(0, 0, -20.6f)), cut));
    EXPECT_FALSE(placedOnFrustum(unitBounds, placed(vec3(20, 0, -10)), cut))
        << "the sides still bound";
    // The eye elsewhere, looking along +x: the cut follows the eye and its direction.
    const mat4 sideways = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 45.0f) *
                          glm::lookAt(vec3(5, 0, 0), vec3(6, 0, 0), vec3(0, 1, 0));
    const Frustum turned = cutOffBeyond(frustumFromViewProjection(sideways), vec3(5, 0, 0), 10.0f);
    EXPECT_TRUE(placedOnFrustum(unitBounds, placed(vec3(14.9f, 0, 0)), turned));
    EXPECT_FALSE(placedOnFrustum(unitBounds, placed(vec3(15.6f, 0, 0)), turned));
}

TEST(InstanceOrder, EqualDistancesKeepTheirPlacementOrder) {
    const std::vector<mat4> instances = {placed(vec3(3, 0, -8)), placed(vec3(-3, 0, -8)), placed(vec3(0, 3, -8))};
    std::vector<std::uint32_t> order;
    orderVisibleInstances(instances, unitBounds, frustumFromViewProjection(viewProjection()), vec3(0), order);
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
}

} // namespace

// A near plane float cannot tell from the far one makes the far plane's row all zeros: the
// frustum must still bound the sides and keep what is ahead, never go NaN and drop everything.
TEST(InstanceOrder, UnresolvablePlanesBoundNothingInsteadOfEverything) {
    const mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.000001f, 45.0f);
    const mat4 view = glm::lookAt(vec3(0), vec3(0, 0, -1), vec3(0, 1, 0));
    const Frustum frustum = frustumFromViewProjection(projection * view);
    for (const Plane* plane : {&frustum.nearFace, &frustum.farFace, &frustum.leftFace}) {
        EXPECT_FALSE(std::isnan(plane->normal.x) || std::isnan(plane->distance));
    }
    std::vector<std::uint32_t> order;
    orderVisibleInstances({placed(vec3(0, 0, -10)), placed(vec3(20, 0, -10))}, unitBounds, frustum, vec3(0), order);
    EXPECT_THAT(order, ElementsAre(0));
}
