/*
 * Pins down the camera's arithmetic: the projection matrix, the direction vectors derived from yaw
 * and pitch, and the steps taken from keys or a stick. The tests build their own cameras, so no
 * state passes between them. Where a test writes yaw or pitch directly, it calls updateVectors
 * before moving, because movement follows the derived vectors and not the angles. The last
 * constructor argument chooses between the game's walking camera and the free one.
 */
#include "game/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Camera, ProjectionElementsFor60DegreesAt1280By768)
{
    const Camera c(60.0, 1280.0 / 768.0, 0.1, 45.0, false);
    // The matrix uses half the view angle: tan 30 is about 0.577, so the vertical scale is 1.732
    // and the horizontal one, divided by the aspect, 1.039. Elements are indexed by column, then
    // row.
    const double t = std::tan(M_PI / 6.0);
    EXPECT_NEAR(c.projection[0][0], 1.0 / (t * 1280.0 / 768.0), 1e-5);
    EXPECT_NEAR(c.projection[1][1], 1.0 / t, 1e-5);
    EXPECT_NEAR(c.projection[2][2], -(45.1) / 44.9, 1e-5);
    EXPECT_FLOAT_EQ(c.projection[2][3], -1.0f);
    EXPECT_NEAR(c.projection[3][2], -(2.0 * 45.0 * 0.1) / 44.9, 1e-6);
    EXPECT_FLOAT_EQ(c.projection[3][3], 0.0f);
    EXPECT_FLOAT_EQ(c.projection[0][1], 0.0f);
}

TEST(Camera, AspectOfTheFramebufferReplacesTheSettingsOne)
{
    Camera c(60.0, 1280.0 / 768.0, 0.1, 45.0, false);
    const mat4 before = c.projection;
    c.setAspect(1280.0 / 800.0); // fullscreen on a 16:10 screen
    EXPECT_DOUBLE_EQ(c.aspect, 1.6);
    EXPECT_NEAR(c.projection[0][0], c.projection[1][1] / 1.6, 1e-6);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Only the horizontal scale may depend on the aspect; the other fifteen elements must
            // stay bit for bit the same.
            if (column != 0 || row != 0) {
                EXPECT_EQ(c.projection[column][row], before[column][row]) << column << ", " << row;
            }
        }
    }
}

TEST(Camera, StartsLookingDownNegativeZ)
{
    const Camera c(60.0, 1.0, 0.1, 45.0, false);
    EXPECT_NEAR(c.front.x, 0.0f, 1e-6);
    // The starting yaw is equivalent to 270 degrees, whose cosine is 0 and sine -1.
    EXPECT_NEAR(c.front.z, -1.0f, 1e-6);
    EXPECT_NEAR(c.right.x, 1.0f, 1e-6);
}

struct MouseCase {
    const char* name;
    float xoffset, yoffset, yaw, pitch;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseLook : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseLook, WrapsYawAndClampsPitch)
{
    Camera c(60.0, 1.0, 0.1, 45.0, false);
    c.processMouse(GetParam().xoffset, GetParam().yoffset);
    EXPECT_NEAR(c.yaw, GetParam().yaw, 1e-3);
    EXPECT_NEAR(c.pitch, GetParam().pitch, 1e-3);
}

// An offset of zero shows the starting yaw as 270. Ending at 10 means the large offset turned the
// camera by 100 degrees plus whole circles.
INSTANTIATE_TEST_SUITE_P(Cases, MouseLook,
                         testing::Values(MouseCase{"yaw_below_0_wraps_to_270", 0.0f, 0.0f, 270.0f, 0.0f},
                                         MouseCase{"yaw_past_360_restarts_at_0", 4600.0f, 0.0f, 10.0f, 0.0f},
                                         MouseCase{"pitch_stops_at_89", 0.0f, 2000.0f, 270.0f, 89.0f},
                                         MouseCase{"pitch_stops_at_minus_89", 0.0f, -2000.0f, 270.0f, -89.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

float horizontalSpeed(vec3 d, float dt) { return std::sqrt(d.x * d.x + d.z * d.z) / dt; }

TEST(Camera, MoveSpeedsAndTheDroppedVerticalPart)
{
    Camera c(60.0, 1.0, 0.1, 45.0, false);
    const float dt = 0.5f;
    const float walk = horizontalSpeed(c.move(FORWARD, false, false, dt), dt);
    EXPECT_NEAR(walk, 3.0f, 1e-5);
    const vec3 wd = c.move(FORWARD, false, false, dt) + c.move(RIGHT, false, false, dt);
    // Two keys at once are not normalised: the two steps at right angles add up to about 4.24
    // units a second.
    EXPECT_NEAR(horizontalSpeed(wd, dt), 3.0f * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(horizontalSpeed(c.move(FORWARD, true, true, dt), dt), 3.5f, 1e-5);
    EXPECT_NEAR(horizontalSpeed(c.move(FORWARD, false, true, dt), dt), 1.5f, 1e-5);

    c.pitch = -60.0f;
    c.updateVectors();
    EXPECT_NEAR(horizontalSpeed(c.move(FORWARD, false, false, dt), dt), 1.5f, 1e-4); // cos 60 halves it
}

TEST(Camera, GameModePinsHeightFreeModeFlies)
{
    Camera game(60.0, 1.0, 0.1, 45.0, false);
    game.pitch = 45.0f;
    game.updateVectors();
    game.move(FORWARD, false, false, 1.0f);
    // Looking up 45 degrees would lift a free camera; here the height is held at 1.
    EXPECT_FLOAT_EQ(game.position.y, 1.0f);

    Camera free(60.0, 1.0, 0.1, 100.0, true);
    free.pitch = 45.0f;
    free.updateVectors();
    free.move(FORWARD, false, false, 1.0f);
    EXPECT_GT(free.position.y, 1.0f);
}

// A stick's walk: full forward tilt is W to the bit, so a pad and the keys walk one path; the
// free camera flies with it as with W; a pad's turn wraps and clamps as the mouse's does.
TEST(Camera, AStickWalksAsTheKeysDoAndTurnsAsTheMouseDoes)
{
    for (bool freeCamera : {false, true}) {
        Camera byKey(60.0, 1.0, 0.1, 100.0, freeCamera);
        Camera byStick(60.0, 1.0, 0.1, 100.0, freeCamera);
        for (Camera* c : {&byKey, &byStick}) {
            c->pitch = 30.0f;
            c->yaw = 10.0f;
            c->updateVectors();
        }
        for (bool sprint : {false, true}) {
            EXPECT_EQ(byStick.moveAlong({0.0f, 1.0f}, sprint, false, 1.0f / 60.0f),
                      byKey.move(FORWARD, sprint, false, 1.0f / 60.0f));
            EXPECT_EQ(byStick.moveAlong({1.0f, 0.0f}, sprint, true, 1.0f / 60.0f),
                      byKey.move(RIGHT, sprint, true, 1.0f / 60.0f));
        }
        // Compares the sum of all the steps, so a tiny difference in any one of them would show.
        EXPECT_EQ(byStick.position, byKey.position);
        EXPECT_EQ(byStick.position.y > 1.0f, freeCamera) << "only the free camera flies";
        const vec3 half = byStick.moveAlong({0.0f, -0.5f}, false, false, 1.0f);
        // Half of 3 units, over one second. The full length is 1.5 at a pitch of 30 in both modes,
        // so the returned step keeps its vertical part even where the height is pinned.
        EXPECT_NEAR(glm::length(half), 1.5f, 1e-5f);
    }
    Camera c(60.0, 1.0, 0.1, 45.0, false);
    c.turn(-100.0f, 100.0f);
    EXPECT_NEAR(c.yaw, 170.0f, 1e-4);
    EXPECT_EQ(c.pitch, 89.0f);
    // Yaw goes from 170 to 370 and wraps to 10; pitch goes from the clamped 89 to -111 and stops
    // at -89.
    c.turn(200.0f, -200.0f);
    EXPECT_NEAR(c.yaw, 10.0f, 1e-4);
    EXPECT_EQ(c.pitch, -89.0f);
}

TEST(Camera, ResetPositionGoesToOrigin)
{
    Camera c(60.0, 1.0, 0.1, 45.0, true);
    EXPECT_EQ(c.resetPosition(), vec3(0.0f));
    EXPECT_EQ(c.position, vec3(0.0f));
}

} // namespace
