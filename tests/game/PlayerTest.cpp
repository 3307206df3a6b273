/*
 * Drives a Player by hand at 60 frames a second in a small physics world and checks falling,
 * jumping, crouching and reset. The fixture leaves the player in the air, and a jump is refused
 * there, so the tests call land() before they jump or crouch. Obstacles are added to the shared
 * world only after that, placed relative to the height where the player came to rest.
 */
#include "game/Player.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;


struct NoContacts : physics::ControllerHitReport {
    void onShapeHit(const physics::ControllerShapeHit&) override {}
};

// A player on a flat ground box, the way the level starts.
class PlayerTest : public testing::Test {
protected:
    PlayerTest()
    {
        world.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, -1, 0)}, physics::Geometry::box(vec3(70, 0.001f, 70)),
                           physics::Material{}, "ground");
        player = std::make_unique<Player>(world, contacts);
    }
    ~PlayerTest() override { player->release(); }

    // Gives the player up to four seconds to touch down, then five frames to settle, so that
    // heights read afterwards are steady. It returns void because the ASSERT macros need that.
    void land()
    {
        for (int i = 0; i < 240 && player->falling; ++i)
            player->applyGravity(FrameSeconds);
        ASSERT_FALSE(player->falling);
        for (int i = 0; i < 5; ++i)
            player->applyGravity(FrameSeconds);
    }
    double centreY() const { return player->controller->getPosition().y; }

    physics::World world;
    NoContacts contacts;
    std::unique_ptr<Player> player;
};

TEST_F(PlayerTest, StartsFallingAndCannotJumpUntilLanded)
{
    EXPECT_EQ(vec3(player->controller->getPosition()), vec3(0.0f, 1.6f, 0.0f));
    EXPECT_TRUE(player->falling);
    testing::internal::CaptureStdout();
    player->jump(FrameSeconds);
    EXPECT_FALSE(player->rising);
    land();
    // Half of the 3.2 tall standing capsule is 1.6, and the ground's top is at -0.999, which puts
    // the centre near 0.6.
    EXPECT_NEAR(centreY(), 0.6, 0.02);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PlayerTest, AJumpRisesTwoAndAHalfThenComesBack)
{
    land();
    const double ground = centreY();
    testing::internal::CaptureStdout();
    player->jump(FrameSeconds);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Jumping\n");
    ASSERT_TRUE(player->rising);
    double peak = ground;
    for (int i = 0; i < 300 && (player->rising || player->falling); ++i) {
        player->applyGravity(FrameSeconds);
        peak = std::max(peak, centreY());
    }
    EXPECT_FALSE(player->rising || player->falling);
    EXPECT_GT(peak, ground + 2.5);
    // The rise ends only once a frame has found the player above the apex, so the peak passes 2.5
    // by a little.
    EXPECT_LT(peak, ground + 2.9);
    EXPECT_NEAR(centreY(), ground, 0.02);
}

TEST_F(PlayerTest, ACeilingCutsTheJumpShort)
{
    land();
    const double ground = centreY();
    // The box's underside is its centre less 0.5, so ground + 2.6. The head of the standing
    // capsule is at ground + 1.6, which leaves 1.0 to rise; the 1.05 below is that plus a small
    // tolerance.
    world.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, float(ground) + 0.8f + 0.8f + 1.0f + 0.5f, 0)},
                       physics::Geometry::box(vec3(5, 0.5f, 5)), physics::Material{}, "tree");
    player->jump(FrameSeconds);
    double peak = ground;
    for (int i = 0; i < 300 && player->rising; ++i) {
        player->applyGravity(FrameSeconds);
        peak = std::max(peak, centreY());
    }
    EXPECT_FALSE(player->rising);
    EXPECT_LT(peak, ground + 1.05);
}

TEST_F(PlayerTest, NoJumpWhileCrouched)
{
    land();
    player->toggleCrouch();
    ASSERT_TRUE(player->crouched);
    testing::internal::CaptureStdout();
    player->jump(FrameSeconds);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(player->rising);
}

struct CrouchCase {
    const char* what;
    bool obstacleAbove;
    bool crouchedAfter;
};

// GoogleTest finds this overload by its name and prints the case's label instead of its bytes.
void PrintTo(const CrouchCase& c, std::ostream* os) { *os << c.what; }

class PlayerCrouchTest : public PlayerTest, public testing::WithParamInterface<CrouchCase> {};

TEST_P(PlayerCrouchTest, StandsUpOnlyWhenThereIsRoom)
{
    land();
    const double foot = player->controller->getFootPosition().y;
    player->toggleCrouch();
    ASSERT_TRUE(player->crouched);
    // Crouched, the capsule is 1.65 tall; standing it would be 3.2.
    EXPECT_NEAR(player->controller->getFootPosition().y, foot, 1e-3);
    // The underside is 2.0 above the foot: clear of the crouched capsule at 1.65, but in the way
    // of the standing one at 3.2. It is added after crouching, since it would cut into a standing
    // player.
    if (GetParam().obstacleAbove)
        world.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, float(foot) + 2.0f + 0.5f, 0)},
                           physics::Geometry::box(vec3(3, 0.5f, 3)), physics::Material{}, "tree");
    player->toggleCrouch();
    EXPECT_EQ(player->crouched, GetParam().crouchedAfter);
    EXPECT_NEAR(player->controller->getFootPosition().y, foot, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerCrouchTest,
                         testing::Values(CrouchCase{"open_sky", false, false}, CrouchCase{"low_ceiling", true, true}),
                         [](const testing::TestParamInfo<CrouchCase>& info) { return std::string(info.param.what); });

// The game's part of a reset is the game's test (ResetTest).
TEST_F(PlayerTest, ResetPutsThePlayerBackMidJump)
{
    land();
    player->jump(FrameSeconds);
    // One frame of rise, so that the reset meets a player who is off the ground and still moving.
    player->applyGravity(FrameSeconds);
    player->reset();
    EXPECT_EQ(vec3(player->controller->getPosition()), vec3(0.0f, 1.6f, 0.0f));
}

} // namespace
