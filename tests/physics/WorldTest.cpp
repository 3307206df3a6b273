// The world and its actors against a real Bullet world, stepped like the game: 1/60 s a step.
#include "physics/World.h"
#include "PhysicsTestHelpers.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_access.hpp>

#include <functional>
#include <stdexcept>

namespace physics {
namespace {


void stepN(World& world, int steps)
{
    for (int i = 0; i < steps; ++i)
        world.step(Step);
}

void expectNear(vec3 actual, vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(World, DynamicBodyFallsAtGravityWhileStaticAndKinematicOnesStay)
{
    World world;
    Actor* ball = world.createDynamic(at({0, 10, 0}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    Actor* post = world.createStatic(at({5, 10, 0}), Geometry::box({0.5f, 0.5f, 0.5f}), {}, "tree");
    Actor* ghost = world.createDynamic(at({-5, 10, 0}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f, "ghost");
    ghost->setGravityEnabled(false);
    ghost->setKinematic(true);

    stepN(world, 30);

    EXPECT_NEAR(ball->linearVelocity().y, -9.81f * 30 * Step, 1e-3f);
    EXPECT_LT(ball->getGlobalPose().position.y, 10.0f - 1.0f);
    expectNear(post->getGlobalPose().position, {5, 10, 0}, 0.0f);
    expectNear(ghost->getGlobalPose().position, {-5, 10, 0}, 0.0f);
    EXPECT_EQ(ball->name(), "stone");
    EXPECT_TRUE(ball->isDynamic());
    EXPECT_FALSE(post->isDynamic());
    EXPECT_TRUE(ghost->isKinematic());
}

TEST(World, MassComesFromDensityTimesVolume)
{
    World world;
    Actor* box = world.createDynamic(at({}), Geometry::box({1, 1, 1}), {}, 0.5f, "backpack");
    Actor* ball = world.createDynamic(at({4, 0, 0}), Geometry::sphere(1.0f), {}, 0.5f, "stone2");
    EXPECT_FLOAT_EQ(box->mass(), 4.0f);
    EXPECT_NEAR(ball->mass(), 0.5f * 4.0f / 3.0f * glm::pi<float>(), 1e-5f);
}

// Each case configures one free-floating body and says how it moves after a number of steps.
struct SettingsCase {
    const char* name;
    std::function<void(Actor&)> configure;
    int steps;
    vec3 linear;  // expected linear velocity afterwards
    vec3 angular; // expected angular velocity afterwards
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class ActorSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(ActorSettings, ShapeTheMotion)
{
    const SettingsCase& c = GetParam();
    World world;
    Actor* body = world.createDynamic(at({0, 50, 0}), Geometry::sphere(0.5f), {}, 0.5f, c.name);
    c.configure(*body);
    stepN(world, c.steps);
    expectNear(body->linearVelocity(), c.linear, 1e-3f);
    expectNear(body->angularVelocity(), c.angular, 1e-3f);
}

const float keep = 1.0f - 1.5f * Step; // one step of damping 1.5

INSTANTIATE_TEST_SUITE_P(
    World, ActorSettings,
    testing::Values(
        SettingsCase{"gravity_off_stays_at_rest", [](Actor& a) { a.setGravityEnabled(false); }, 60, {}, {}},
        SettingsCase{"gravity_back_on_falls",
                     [](Actor& a) {
                         a.setGravityEnabled(false);
                         a.setGravityEnabled(true);
                     },
                     6, {0, -9.81f * 6 * Step, 0}, {}},
        SettingsCase{"kinematic_neither_falls_nor_takes_forces",
                     [](Actor& a) {
                         a.setKinematic(true);
                         a.addForce({100, 0, 0});
                         a.setAngularVelocity({0, 3, 0});
                     },
                     10, {}, {}},
        SettingsCase{"kinematic_off_falls_again",
                     [](Actor& a) {
                         a.setKinematic(true);
                         a.setKinematic(false);
                     },
                     6, {0, -9.81f * 6 * Step, 0}, {}},
        // Mass changes how far a force goes: 1 N for one step on 0.2 kg.
        SettingsCase{"mass_scales_the_force_response",
                     [](Actor& a) {
                         a.setGravityEnabled(false);
                         a.setMass(0.2f);
                         a.setAngularDamping(0.0f);
                         a.addForce({1, 0, 0});
                     },
                     3, {Step / 0.2f, 0, 0}, {}},
        SettingsCase{"linear_damping_slows_each_step",
                     [](Actor& a) {
                         a.setGravityEnabled(false);
                         a.setLinearDamping(1.5f);
                         a.setLinearVelocity({2, 0, 0});
                     },
                     10, {2.0f * std::pow(keep, 10.0f), 0, 0}, {}},
        SettingsCase{"angular_damping_slows_spin",
                     [](Actor& a) {
                         a.setGravityEnabled(false);
                         a.setAngularDamping(1.5f);
                         a.setAngularVelocity({0, 1, 0});
                     },
                     10, {}, {0, std::pow(keep, 10.0f), 0}},
        SettingsCase{"spin_without_damping_keeps_turning",
                     [](Actor& a) {
                         a.setGravityEnabled(false);
                         a.setAngularDamping(0.0f);
                         a.setAngularVelocity({0, 1, 0});
                     },
                     600, {}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(World, SpinningItemTurnsAboutItsVerticalAxis)
{
    World world;
    Actor* grail = world.createDynamic(at({0, 0.3f, 0}), Geometry::box({0.5f, 0.5f, 0.5f}), {}, 0.5f, "grail");
    grail->setGravityEnabled(false);
    grail->setAngularDamping(0.0f);
    grail->setAngularVelocity({0, 1, 0});
    stepN(world, 60); // one second at 1 rad/s
    const quat r = grail->getGlobalPose().rotation;
    EXPECT_NEAR(glm::angle(r), 1.0f, 1e-3f);
    expectNear(glm::axis(r), {0, 1, 0}, 1e-3f);
    expectNear(grail->getGlobalPose().position, {0, 0.3f, 0}, 1e-5f);
}

TEST(World, ForceActsOnTheNextStepOnly)
{
    World world;
    Actor* body = world.createDynamic(at({}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    body->setGravityEnabled(false);
    body->setMass(0.2f);
    body->addForce({0.4f, 0, 0});
    EXPECT_EQ(body->linearVelocity().x, 0.0f);
    world.step(Step);
    const float after = body->linearVelocity().x;
    EXPECT_NEAR(after, 0.4f / 0.2f * Step, 1e-5f);
    world.step(Step);
    EXPECT_FLOAT_EQ(body->linearVelocity().x, after); // cleared after the step
}

// Setting the mass keeps the inertia the density gave. Pushed alike, a rolling sphere gains
// speed as F / (m + I / r^2): with m = 0.2 for both, I / r^2 is 0.4 x the density mass, 0.105
// for the small stone and 0.838 for the large one, so the small one rolls 3.41 times as fast.
// Had the inertia followed the mass, both would roll alike.
TEST(World, SetMassKeepsTheInertiaSoLargeStonesRollSluggishly)
{
    World world;
    world.createStatic(at({0, -1, 0}), Geometry::box({50, 1, 50}), {}, "ground");
    Actor* small = world.createDynamic(at({0, 0.5f, -5}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    Actor* large = world.createDynamic(at({0, 1.0f, 5}), Geometry::sphere(1.0f), {}, 0.5f, "stone2");
    for (Actor* stone : {small, large}) {
        stone->setMass(0.2f);
        stone->setAngularDamping(0.0f);
    }
    stepN(world, 10);
    for (int i = 0; i < 60; ++i) {
        for (Actor* stone : {small, large})
            stone->addForce({0.4f, 0, 0});
        world.step(Step);
    }
    const float smallSpeed = small->linearVelocity().x;
    const float largeSpeed = large->linearVelocity().x;
    ASSERT_GT(largeSpeed, 0.0f);
    EXPECT_NEAR(smallSpeed / largeSpeed, 1.0378f / 0.3047f, 0.1f);
    EXPECT_NEAR(smallSpeed, 0.4f / 0.3047f, 0.05f) << "rolls, not slides";
    EXPECT_NEAR(small->angularVelocity().z * 0.5f, -smallSpeed, 0.05f);
}

// A box settled on the ground goes to sleep; whether a new pose wakes it decides if it falls.
TEST(World, GlobalPoseWakesOnlyWhenAsked)
{
    for (const bool wake : {false, true}) {
        SCOPED_TRACE(wake ? "wake" : "no wake");
        World world;
        world.createStatic(at({0, -1, 0}), Geometry::box({10, 1, 10}), {}, "ground");
        Actor* box = world.createDynamic(at({0, 0.5f, 0}), Geometry::box({0.5f, 0.5f, 0.5f}), {}, 0.5f, "box");
        for (int i = 0; i < 600 && !box->isSleeping(); ++i)
            world.step(Step);
        ASSERT_TRUE(box->isSleeping());

        box->setGlobalPose(at({0, 5, 0}), wake);
        expectNear(box->getGlobalPose().position, {0, 5, 0}, 0.0f);
        stepN(world, 10);
        EXPECT_EQ(box->getGlobalPose().position.y < 4.9f, wake);
    }
}

TEST(World, KinematicTargetIsReachedAtTheNextStepWithTheVelocityItTakes)
{
    World world;
    Actor* ghost = world.createDynamic(at({0, 1, 0}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f, "ghost");
    ghost->setGravityEnabled(false);
    ghost->setKinematic(true);

    ghost->setKinematicTarget(at({0.05f, 1, 0}));
    expectNear(ghost->getGlobalPose().position, {0, 1, 0}, 0.0f);
    world.step(Step);
    expectNear(ghost->getGlobalPose().position, {0.05f, 1, 0}, 1e-6f);
    EXPECT_NEAR(ghost->linearVelocity().x, 0.05f / Step, 1e-3f);

    world.step(Step); // no new target: it stays and stops
    expectNear(ghost->getGlobalPose().position, {0.05f, 1, 0}, 1e-6f);
    EXPECT_NEAR(glm::length(ghost->linearVelocity()), 0.0f, 1e-4f);

    // Still targets after standing idle long enough for a body to fall asleep.
    stepN(world, 240);
    ghost->setKinematicTarget(at({1, 1, 0}));
    world.step(Step);
    expectNear(ghost->getGlobalPose().position, {1, 1, 0}, 1e-6f);
}

// A ghost sent far away by a teleport must not hit anything with the speed of the jump.
TEST(World, TeleportedKinematicBodyCarriesNoVelocity)
{
    World world;
    world.createStatic(at({0, -1, 0}), Geometry::box({200, 1, 200}), {}, "ground");
    Actor* stone = world.createDynamic(at({100.8f, 0.5f, 0}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    Actor* ghost = world.createDynamic(at({0, 0.6f, 0}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f, "ghost");
    ghost->setGravityEnabled(false);
    ghost->setKinematic(true);
    ghost->setKinematicTarget(at({0.5f, 0.6f, 0})); // dropped by the teleport below

    ghost->setGlobalPose(at({100, 0.6f, 0}));
    stepN(world, 3);

    expectNear(ghost->getGlobalPose().position, {100, 0.6f, 0}, 1e-6f);
    EXPECT_NEAR(glm::length(ghost->linearVelocity()), 0.0f, 1e-4f);
    EXPECT_LT(glm::length(stone->linearVelocity()), 2.0f); // only nudged out of the overlap
}

// The game's catch plane: the plane shape turned a quarter turn about z faces +y.
TEST(World, QuarterTurnedPlaneCatchesWhatFalls)
{
    World world;
    const quat quarterZ = glm::angleAxis(glm::half_pi<float>(), vec3(0, 0, 1));
    world.createStatic({quarterZ, {0, -20, 0}}, Geometry::plane(), {}, "pxground");
    Actor* ball = world.createDynamic(at({30, -18, -40}), Geometry::sphere(0.5f), {0.5f, 0.5f, 0.0f}, 0.5f, "stone");
    stepN(world, 120);
    EXPECT_NEAR(ball->getGlobalPose().position.y, -19.5f, 0.02f);
    EXPECT_NEAR(ball->linearVelocity().y, 0.0f, 0.05f);
}

// The level's ground is a 2 mm slab and its stones start with their centres in it; they must
// come out on top, not drop through to the catch plane.
TEST(World, StonesStartedInsideTheThinGroundRiseOntoIt)
{
    World world;
    world.createStatic(at({0, -1, 0}), Geometry::box({70, 0.001f, 70}), {}, "ground");
    std::vector<std::pair<Actor*, float>> stones;
    for (const float radius : {0.5f, 1.0f})
        for (const float x : {-40.5f, 3.5f, 65.5f}) {
            Actor* stone = world.createDynamic(at({x, -1, x / 2}), Geometry::sphere(radius), {}, 0.5f, "stone");
            stone->setMass(0.2f);
            stone->setLinearDamping(1.5f);
            stone->setAngularDamping(1.0f);
            stones.emplace_back(stone, radius);
        }
    stepN(world, 180);
    for (const auto& [stone, radius] : stones)
        EXPECT_NEAR(stone->getGlobalPose().position.y, -0.999f + radius, 0.01f) << "radius " << radius;
}

TEST(World, ReleasedActorLeavesTheWorld)
{
    World world;
    Actor* shelf = world.createStatic(at({0, 0, 0}), Geometry::box({2, 0.1f, 2}), {}, "shelf");
    Actor* ball = world.createDynamic(at({0, 0.6f, 0}), Geometry::sphere(0.5f), {0.5f, 0.5f, 0.0f}, 0.5f, "stone");
    Actor* other = world.createDynamic(at({9, 0, 0}), Geometry::sphere(0.5f), {}, 0.5f, "stone2");
    stepN(world, 30);
    ASSERT_NEAR(ball->getGlobalPose().position.y, 0.6f, 0.02f); // resting on the shelf

    shelf->release();
    EXPECT_EQ(world.actorCount(), 2u);
    stepN(world, 30);
    EXPECT_LT(ball->getGlobalPose().position.y, 0.0f);

    other->release(); // the rest, in any order, goes with the world
    EXPECT_EQ(world.actorCount(), 1u);
    EXPECT_EQ(ball->name(), "stone");
}

TEST(World, RejectsShapesItCannotSimulate)
{
    World world;
    const Material m;
    const struct {
        const char* what;
        std::function<void()> create;
    } cases[] = {
        {"flat box", [&] { world.createStatic(at({}), Geometry::box({1, 0, 1}), m, "x"); }},
        {"negative sphere", [&] { world.createStatic(at({}), Geometry::sphere(-1.0f), m, "x"); }},
        {"dynamic plane", [&] { world.createDynamic(at({}), Geometry::plane(), m, 0.5f, "x"); }},
        {"no density", [&] { world.createDynamic(at({}), Geometry::sphere(1.0f), m, 0.0f, "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.create(), std::invalid_argument);
    }
    EXPECT_EQ(world.actorCount(), 0u);
}

TEST(World, DebugLinesOutlineEveryShape)
{
    World world;
    world.createStatic(at({5, 0, 0}), Geometry::box({1, 2, 3}), {}, "tree");
    std::vector<World::DebugLine> lines;
    world.collectDebugLines(lines);
    ASSERT_EQ(lines.size(), 12u); // the box's edges
    for (const auto& line : lines)
        for (const vec3& p : {line.from, line.to}) {
            EXPECT_NEAR(std::abs(p.x - 5), 1.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.y), 2.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.z), 3.0f, 1e-4f);
        }

    world.createDynamic(at({0, 10, 0}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    lines.clear();
    world.collectDebugLines(lines);
    std::size_t onSphere = 0;
    for (const auto& line : lines)
        onSphere += std::abs(glm::length(line.from - vec3(0, 10, 0)) - 0.5f) < 1e-3f;
    EXPECT_GT(onSphere, 12u);
    EXPECT_EQ(onSphere, lines.size() - 12u);
}

TEST(World, PoseMatrixHasRotationThenPosition)
{
    const Transform pose{glm::angleAxis(glm::half_pi<float>(), vec3(0, 0, 1)), {1, 2, 3}};
    const mat4 m = toMatrix(pose);
    expectNear(vec3(m * vec4(1, 0, 0, 1)), {1, 3, 3}, 1e-6f); // +x turned onto +y, then moved
    EXPECT_EQ(m[3], vec4(1, 2, 3, 1));
    EXPECT_EQ(glm::row(m, 3), vec4(0, 0, 0, 1));
}

} // namespace
} // namespace physics
