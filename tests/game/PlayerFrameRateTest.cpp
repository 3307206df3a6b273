// The jump and the fall are the same path through the air at any frame rate, and at 60 frames
// a second exactly the path they have always been.
#include "game/Player.h"
#include "game/VerticalTicks.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct IgnoreContacts : physics::ControllerHitReport {
    void onShapeHit(const physics::ControllerShapeHit&) override {}
};

// A player on a ground box 10 units wide, its edge at x = 5.
class PlayerFrameRate : public testing::Test {
protected:
    // The player is built in the air, so gravity runs until it lands, for at most 240 frames (4
    // s), and then for five frames more, so that the tests start from a settled height.
    PlayerFrameRate()
    {
        world.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, -1, 0)}, physics::Geometry::box(vec3(5, 0.001f, 5)),
                           physics::Material{}, "ground");
        player = std::make_unique<Player>(world, contacts);
        for (int i = 0; i < 240 && player->falling; ++i)
            player->applyGravity(1.0f / 60.0f);
        for (int i = 0; i < 5; ++i)
            player->applyGravity(1.0f / 60.0f);
    }
    // release() comes first, while the world is still there. The members then go in reverse order,
    // the player before the contacts and the world it was built with.
    ~PlayerFrameRate() override { player->release(); }
    double y() const { return player->controller->getPosition().y; }

    physics::World world;
    IgnoreContacts contacts;
    std::unique_ptr<Player> player;
};

struct JumpOutcome {
    double peak;
    double airSeconds;
};

// Plays one jump to its landing and measures the peak from `ground`. The 2000 frames only bound
// the loop for a player that never lands, which the check after it reports.
JumpOutcome jumpAt(Player& player, float dt, double ground)
{
    testing::internal::CaptureStdout();
    player.jump(dt);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(player.rising);
    double peak = ground;
    for (int i = 0; i < 2000 && (player.rising || player.falling); ++i) {
        player.applyGravity(dt);
        peak = std::max(peak, player.controller->getPosition().y);
    }
    EXPECT_FALSE(player.rising || player.falling) << "landed";
    return {peak - ground, player.airSeconds};
}

class PlayerJumpRate : public PlayerFrameRate, public testing::WithParamInterface<double> {};

TEST_P(PlayerJumpRate, PeaksNearTwoAndAHalfWithTheAirTimeOfSixtyFramesASecond)
{
    const double ground = y();
    const JumpOutcome reference = jumpAt(*player, 1.0f / 60.0f, ground);
    // Both jumps use the same player, so the second can be compared only if the first ended where
    // it began.
    ASSERT_NEAR(y(), ground, 0.02);
    const float dt = static_cast<float>(1.0 / GetParam());
    const JumpOutcome jump = jumpAt(*player, dt, ground);
    // The peak as the frames show it: at 2 fps the highest frame is the one nearest the apex.
    EXPECT_NEAR(jump.peak, 2.5, 0.15);
    EXPECT_NEAR(jump.airSeconds, reference.airSeconds, 0.1 * reference.airSeconds);
    EXPECT_NEAR(y(), ground, 0.02) << "back on the ground";
}

// The rate goes through int because a test name may not hold the dot that to_string gives a
// double.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PlayerJumpRate, testing::Values(2.0, 10.0, 30.0, 60.0, 144.0),
                         [](const testing::TestParamInfo<double>& info) { return std::to_string(int(info.param)) + "fps"; });

class PlayerEdgeRate : public PlayerFrameRate, public testing::WithParamInterface<double> {};

TEST_P(PlayerEdgeRate, WalkingOffAnEdgeFallsTheSameDistanceInTheSameTime)
{
    // Off the edge in one move, then half a second of falling, at 60 fps and at this rate.
    player->move(vec3(6.0f, 0.0f, 0.0f), 1.0f / 60.0f);
    const double start = y();
    for (int i = 0; i < 30; ++i)
        player->applyGravity(1.0f / 60.0f);
    const double reference = start - y();
    // If the player were still standing on the box, the reference would be near zero and the
    // comparison at the end would show nothing.
    ASSERT_GT(reference, 1.0);
    player->controller->setPosition(dvec3(8.0, start, 0.0));
    // The second fall must start as the first did, from rest and at the same height, or the speed
    // gained in the first would carry over.
    player->velocityFactor = 0.0f;
    const float dt = static_cast<float>(1.0 / GetParam());
    // Half a second at each rate: 1 frame at 2 fps, 5 at 10 fps, 72 at 144 fps.
    const int frames = static_cast<int>(std::lround(0.5 * GetParam()));
    for (int i = 0; i < frames; ++i)
        player->applyGravity(dt);
    EXPECT_NEAR(start - y(), reference, 0.05 * reference);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PlayerEdgeRate, testing::Values(2.0, 10.0, 30.0, 144.0),
                         [](const testing::TestParamInfo<double>& info) { return std::to_string(int(info.param)) + "fps"; });

// The rule as it was written before it was measured in ticks: one change of the factor per
// frame. At "--fixed-dt 0.0166667" frames every position must come out bit for bit the same.
struct PerFrameRule {
    bool rising = false;
    bool falling = false;
    // The share of 11 units per second that a frame moves, up or down.
    float factor = 0.0f;
    float apexY = 0.0f;
};

TEST_F(PlayerFrameRate, AtSixtyFramesASecondEveryPositionIsTheOldRulesToTheBit)
{
    const float dt = 0.0166667f;
    // The reference capsule gets a world of its own with the same ground, so the two capsules
    // cannot touch.
    physics::World refWorld;
    refWorld.createStatic(physics::Transform{quat(1, 0, 0, 0), vec3(0, -1, 0)}, physics::Geometry::box(vec3(5, 0.001f, 5)),
                          physics::Material{}, "ground");
    physics::CapsuleControllerDesc desc;
    desc.position = player->controller->getPosition();
    desc.slopeLimit = player->slopeLimit;
    desc.maxJumpHeight = player->jumpHeight;
    desc.contactOffset = player->contactOffset;
    desc.stepOffset = player->stepOffset;
    desc.reportCallback = &contacts;
    desc.radius = player->radius;
    desc.height = player->standingHeight;
    physics::CharacterController ref(refWorld, desc);
    PerFrameRule rule;
    auto refMove = [&](float dy) { return ref.move(vec3(0, dy, 0), Player::MinDistance, dt, {}); };
    auto refGravity = [&] {
        // The height before this frame's move decides the apex, so the rise makes one more move
        // after it has passed apexY.
        const double lastY = ref.getPosition().y;
        if (rule.rising) {
            const std::uint8_t flags = refMove(11.0f * rule.factor * dt);
            // From 1.0 the factor drops for 18 frames to about 0.28 and stays there, so the rise
            // cannot stall short of the apex.
            if (rule.factor >= 0.3f)
                rule.factor -= 0.04f;
            if (lastY > rule.apexY || (flags & physics::CollisionUp)) {
                rule.rising = false;
                rule.falling = true;
                rule.factor = 0.0f;
            }
        } else {
            const std::uint8_t flags = refMove(-11.0f * rule.factor * dt);
            // The factor grows after the move, so a fall's first move is zero, the next uses 0.04,
            // then 0.08, with no upper limit. This branch also runs on the ground, where a
            // downward contact sets the factor back to zero; that is why a step off the edge
            // starts from rest.
            if (rule.factor >= 0.0f)
                rule.factor += 0.04f;
            if (flags & physics::CollisionDown) {
                rule.falling = false;
                rule.factor = 0.0f;
            }
        }
    };
    testing::internal::CaptureStdout();
    player->jump(dt);
    rule.factor = 1.0f;
    rule.apexY = static_cast<float>(ref.getPosition().y + 2.5f);
    // A small move down finds out whether there is ground to jump from. The apex is taken before
    // it, so this move cannot lower the target.
    if (refMove(-0.1f) & physics::CollisionDown)
        rule = {true, false, rule.factor, rule.apexY};
    ASSERT_TRUE(player->rising && rule.rising);
    // By the rule's arithmetic the rise takes about 26 frames and the fall about 28, so 80 hold
    // the whole jump.
    for (int frame = 0; frame < 80; ++frame) {
        player->applyGravity(dt);
        refGravity();
        ASSERT_EQ(player->controller->getPosition().y, ref.getPosition().y) << "jump, frame " << frame;
    }
    ASSERT_FALSE(player->rising || player->falling);
    // Then off the edge, and the same fall.
    player->move(vec3(6.0f, 0, 0), dt);
    ref.move(vec3(6.0f, 0, 0), Player::MinDistance, dt, {});
    for (int frame = 0; frame < 60; ++frame) {
        player->applyGravity(dt);
        refGravity();
        ASSERT_EQ(player->controller->getPosition().y, ref.getPosition().y) << "falling, frame " << frame;
    }
    testing::internal::GetCapturedStdout();
}

} // namespace
