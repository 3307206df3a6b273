// The player's capsule in small real Bullet scenes, with the game's numbers: radius 0.8,
// height 1.6, skin 0.001, step offset 0.01, slopes up to 30 degrees, minimum distance 0.001.
#include "physics/CharacterController.h"
#include "physics/World.h"
#include "PhysicsTestHelpers.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace physics {
namespace {

constexpr float MinDistance = 0.001f;
constexpr float Skin = 0.001f;
constexpr float Radius = 0.8f;
constexpr float Height = 1.6f;
constexpr float StandingY = Radius + 0.5f * Height; // centre height on ground whose top is y = 0

// Keeps every hit, and pushes stones the way the game's contact handler does.
class RecordingReport final : public ControllerHitReport {
public:
    void onShapeHit(const ControllerShapeHit& hit) override
    {
        names.push_back(hit.actor->name());
        hits.push_back(hit);
        if (pushStones && hit.actor->name() == "stone")
            hit.actor->addForce(push);
    }
    int count(const std::string& name) const { return int(std::count(names.begin(), names.end(), name)); }
    void clear()
    {
        names.clear();
        hits.clear();
    }

    std::vector<std::string> names;
    std::vector<ControllerShapeHit> hits;
    bool pushStones = false;
    vec3 push{0.0f};
};

// A world with a ground box whose top is at y = 0, and the player's capsule standing on it.
struct Scene {
    explicit Scene(dvec3 start = {0.0, StandingY + Skin, 0.0})
    {
        world.createStatic(at({0, -0.5f, 0}), Geometry::box({50, 0.5f, 50}), {}, "ground");
        CapsuleControllerDesc desc;
        desc.position = start;
        desc.slopeLimit = std::cos(glm::radians(30.0f));
        desc.maxJumpHeight = 2.5f;
        desc.contactOffset = Skin;
        desc.stepOffset = 0.01f;
        desc.reportCallback = &report;
        desc.material = {0.1f, 0.1f, 0.1f};
        desc.radius = Radius;
        desc.height = Height;
        controller = std::make_unique<CharacterController>(world, desc);
    }

    std::uint8_t move(vec3 displacement) { return controller->move(displacement, MinDistance, Step); }
    // Walks by the step each frame with a small fall after it, as the game's frames do, and
    // returns every flag the walking moves raised.
    std::uint8_t walk(vec3 step, int frames)
    {
        std::uint8_t flags = 0;
        for (int i = 0; i < frames; ++i) {
            flags |= move(step);
            move({0, -0.05f, 0});
            world.step(Step);
        }
        return flags;
    }
    vec3 position() const { return vec3(controller->getPosition()); }

    World world;
    RecordingReport report;
    std::unique_ptr<CharacterController> controller;
};

Actor* addBox(World& world, vec3 centre, vec3 halfExtents, const char* name = "wall", float angleZ = 0.0f)
{
    return world.createStatic({glm::angleAxis(angleZ, vec3(0, 0, 1)), centre}, Geometry::box(halfExtents), {},
                              name);
}

// A ramp rising along +x at the given angle whose top face meets the ground at x = 2.
void addRamp(World& world, float degrees)
{
    const float a = glm::radians(degrees);
    const float half = 6.0f, thick = 0.5f;
    // Centre so that the top face passes through (2, 0): top-face point at local (-half, thick).
    const vec3 topNormal(-std::sin(a), std::cos(a), 0);
    const vec3 along(std::cos(a), std::sin(a), 0);
    const vec3 centre = vec3(2, 0, 0) + along * half - topNormal * thick;
    addBox(world, centre, {half, thick, 3}, "ramp", a);
}

struct Scenario {
    const char* name;
    dvec3 start;
    std::function<void(World&)> build;
    std::function<std::uint8_t(Scene&)> run; // returns the flags that matter
    std::uint8_t flags;
    std::function<void(vec3)> checkPosition;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class ControllerScenario : public testing::TestWithParam<Scenario> {};

TEST_P(ControllerScenario, EndsWhereAndHowExpected)
{
    const Scenario& s = GetParam();
    Scene scene(s.start);
    s.build(scene.world);
    EXPECT_EQ(int(s.run(scene)), int(s.flags));
    s.checkPosition(scene.position());
}

const auto noBuild = [](World&) {};

INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerScenario,
    testing::Values(
        Scenario{"falls_until_it_lands", {0, 3, 0}, noBuild,
                 [](Scene& s) {
                     std::uint8_t last = 0;
                     for (int i = 0; i < 20; ++i)
                         last = s.move({0, -0.2f, 0});
                     return last;
                 },
                 CollisionDown, [](vec3 p) { EXPECT_NEAR(p.y, StandingY + Skin, 2e-4f); }},
        Scenario{"rises_freely", {0, StandingY + Skin, 0}, noBuild,
                 [](Scene& s) {
                     std::uint8_t flags = 0;
                     for (int i = 0; i < 25; ++i)
                         flags |= s.move({0, 0.1f, 0});
                     return flags;
                 },
                 0, [](vec3 p) { EXPECT_NEAR(p.y, StandingY + Skin + 2.5f, 1e-4f); }},
        // Head at 3.2; a ceiling whose underside is at 3.4 stops a 2.5 rise after 0.2.
        Scenario{"ceiling_cuts_a_rise_short", {0, StandingY + Skin, 0},
                 [](World& w) { addBox(w, {0, 3.9f, 0}, {3, 0.5f, 3}, "ceiling"); },
                 [](Scene& s) {
                     std::uint8_t last = 0;
                     for (int i = 0; i < 25 && !(last & CollisionUp); ++i)
                         last = s.move({0, 0.1f, 0});
                     return last;
                 },
                 CollisionUp, [](vec3 p) { EXPECT_NEAR(p.y + Radius + 0.5f * Height, 3.4f - Skin, 2e-4f); }},
        // Walking diagonally into a wall at x = 3: stopped in x, still sliding in z.
        Scenario{"slides_along_a_wall", {0, StandingY + Skin, 0},
                 [](World& w) { addBox(w, {3.5f, 2, 0}, {0.5f, 2, 20}); },
                 [](Scene& s) { return s.walk({0.1f, 0, 0.1f}, 40); }, CollisionSides | CollisionDown,
                 [](vec3 p) {
                     EXPECT_NEAR(p.x, 3.0f - Radius - Skin, 2e-3f);
                     EXPECT_NEAR(p.z, 4.0f, 1e-3f);
                     EXPECT_NEAR(p.y, StandingY + Skin, 2e-3f);
                 }},
        Scenario{"cannot_climb_a_box_higher_than_the_step", {0, StandingY + Skin, 0},
                 [](World& w) { addBox(w, {3, 0.15f, 0}, {1, 0.15f, 3}, "rock"); },
                 [](Scene& s) { return s.walk({0.1f, 0, 0}, 40); }, CollisionSides | CollisionDown,
                 [](vec3 p) {
                     EXPECT_LT(p.x, 2.0f);
                     EXPECT_NEAR(p.y, StandingY + Skin, 2e-3f);
                 }},
        Scenario{"walks_over_a_ledge_lower_than_the_step", {0, StandingY + Skin, 0},
                 [](World& w) { addBox(w, {3, 0.004f, 0}, {1, 0.004f, 3}, "sill"); },
                 [](Scene& s) { return s.walk({0.1f, 0, 0}, 40); }, CollisionDown,
                 [](vec3 p) { EXPECT_NEAR(p.x, 4.0f, 1e-3f); }},
        Scenario{"walks_up_a_20_degree_ramp", {0, StandingY + Skin, 0}, [](World& w) { addRamp(w, 20.0f); },
                 [](Scene& s) { return s.walk({0.1f, 0, 0}, 50); }, CollisionSides | CollisionDown,
                 [](vec3 p) {
                     EXPECT_GT(p.x, 4.0f);
                     EXPECT_GT(p.y, StandingY + 0.8f);
                 }},
        Scenario{"stopped_by_a_45_degree_ramp", {0, StandingY + Skin, 0}, [](World& w) { addRamp(w, 45.0f); },
                 [](Scene& s) { return s.walk({0.1f, 0, 0}, 50); }, CollisionSides | CollisionDown,
                 [](vec3 p) {
                     EXPECT_LT(p.x, 2.0f);
                     EXPECT_LT(p.y, StandingY + 0.05f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Controller, WalkingIntoAStoneReportsItAndTheForcePushesIt)
{
    Scene scene;
    Actor* stone = scene.world.createDynamic(at({2.5f, 0.5f, 0}), Geometry::sphere(0.5f), {}, 0.5f, "stone");
    stone->setMass(0.2f);
    stone->setLinearDamping(1.5f);
    stone->setAngularDamping(1.0f);
    scene.report.pushStones = true;
    const vec3 step(0.1f, 0, 0);
    scene.report.push = step * 10.0f;

    const std::uint8_t flags = scene.walk(step, 30);

    EXPECT_TRUE(flags & CollisionSides);
    ASSERT_GT(scene.report.count("stone"), 0);
    const auto hit = std::find_if(scene.report.hits.begin(), scene.report.hits.end(),
                                  [](const auto& h) { return h.actor->name() == "stone"; });
    EXPECT_LT(hit->worldNormal.x, -0.5f); // the stone's surface faces back at the player
    EXPECT_GT(stone->getGlobalPose().position.x, 2.7f);
    EXPECT_GT(stone->linearVelocity().x, 1.0f);
    EXPECT_LT(scene.position().x, stone->getGlobalPose().position.x);
}

// Touching things the game cares about: a ghost's kinematic box and the catch plane.
TEST(Controller, ReportsKinematicBoxesAndTheCatchPlane)
{
    {
        Scene scene;
        Actor* ghost = scene.world.createDynamic(at({2.5f, 0.6f, 0}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f,
                                                 "ghost");
        ghost->setGravityEnabled(false);
        ghost->setKinematic(true);
        EXPECT_TRUE(scene.walk({0.1f, 0, 0}, 20) & CollisionSides);
        EXPECT_GT(scene.report.count("ghost"), 0);
        EXPECT_NEAR(scene.position().x, 2.0f - Radius - Skin, 2e-3f);
    }
    {
        World world;
        world.createStatic({glm::angleAxis(glm::half_pi<float>(), vec3(0, 0, 1)), {0, -20, 0}}, Geometry::plane(),
                           {}, "pxground");
        RecordingReport report;
        CapsuleControllerDesc desc;
        desc.position = {5, -15, 7};
        desc.contactOffset = Skin;
        desc.stepOffset = 0.01f;
        desc.radius = Radius;
        desc.height = Height;
        desc.reportCallback = &report;
        CharacterController controller(world, desc);
        std::uint8_t last = 0;
        for (int i = 0; i < 20; ++i)
            last = controller.move({0, -0.5f, 0}, MinDistance, Step);
        EXPECT_EQ(last, CollisionDown);
        EXPECT_GT(report.count("pxground"), 0);
        EXPECT_NEAR(controller.getPosition().y, -20.0 + StandingY + Skin, 2e-4);
    }
}

// Ghosts move by kinematic target and the capsule stands still: the touch must still reach
// the game on the player's next move, even one that goes nowhere.
TEST(Controller, GhostMovedIntoAStandingCapsuleIsReportedOnTheNextMove)
{
    struct Case {
        const char* what;
        float ghostX; // ghost centre after its move; the capsule's side is at x = 0.8
    };
    for (const Case c : {Case{"overlapping", 1.2f}, Case{"within the skin", 0.8f + 0.5f + 0.5f * Skin}}) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.move({0, 0, 0});
        Actor* ghost =
            scene.world.createDynamic(at({4, 0.6f, 0}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f, "ghost");
        ghost->setGravityEnabled(false);
        ghost->setKinematic(true);
        scene.world.step(Step);
        scene.report.clear();

        ghost->setKinematicTarget(at({c.ghostX, 0.6f, 0}));
        scene.world.step(Step);
        const std::uint8_t flags = scene.move({0, 0, 0});

        EXPECT_EQ(scene.report.count("ghost"), 1);
        EXPECT_EQ(flags, CollisionDown);
        EXPECT_LE(scene.position().x, c.ghostX - 0.5f - Radius + 1e-4f); // not left inside the ghost
        scene.report.clear();
        scene.move({0, -0.01f, 0});
        EXPECT_EQ(scene.report.count("ghost"), 1); // still touching, still reported
    }
}

// The game's own numbers end to end: a ghost homing in on the feet of a player who stands on
// the level's 2 mm ground and only makes the game's small gravity moves must get reported.
TEST(Controller, ChasingGhostReachesAStandingPlayer)
{
    World world;
    world.createStatic(at({0, -1, 0}), Geometry::box({70, 0.001f, 70}), {}, "ground");
    RecordingReport report;
    CapsuleControllerDesc desc;
    desc.position = {0.0, 1.6, 0.0};
    desc.slopeLimit = std::cos(glm::radians(30.0f));
    desc.contactOffset = Skin;
    desc.stepOffset = 0.01f;
    desc.radius = Radius;
    desc.height = Height;
    desc.reportCallback = &report;
    CharacterController player(world, desc);
    Actor* ghost = world.createDynamic(at({-6, -1, 8}), Geometry::box({0.5f, 0.6f, 0.5f}), {}, 0.5f, "ghost");
    ghost->setGravityEnabled(false);
    ghost->setKinematic(true);
    const float speed = 2.7f;

    int frame = 0;
    float factor = 1.0f;
    for (; frame < 600 && report.count("ghost") == 0; ++frame) {
        if (player.move({0, -11.0f * factor * Step, 0}, MinDistance, Step) & CollisionDown)
            factor = 0.0f;
        else
            factor += 0.04f;
        const dvec3 p = player.getPosition();
        Transform pose = ghost->getGlobalPose();
        const vec3 d(p.x - pose.position.x, (p.y - 2.2) - pose.position.y, p.z - pose.position.z);
        const vec3 u = d / glm::length(d);
        pose.position += vec3(speed * u.x, std::max(u.y, -0.3f) * speed, speed * u.z) * Step;
        ghost->setKinematicTarget(pose);
        world.step(Step);
    }
    EXPECT_EQ(report.count("ghost"), 1);
    EXPECT_LT(frame, 300); // 10 units at 2.7 units/s is about 220 frames
}

TEST(Controller, ReportsEachTouchedShapeOncePerMove)
{
    Scene scene;
    // A corner: sliding along one wall into the other makes several sweeps hit the walls.
    addBox(scene.world, {3.5f, 2, 0}, {0.5f, 2, 20}, "wallX");
    addBox(scene.world, {0, 2, 3.5f}, {20, 2, 0.5f}, "wallZ");
    scene.controller->setPosition({2.0, StandingY + Skin, 2.0});

    scene.move({2.0f, -0.05f, 1.0f});

    EXPECT_EQ(scene.report.count("wallX"), 1);
    EXPECT_EQ(scene.report.count("wallZ"), 1);
    EXPECT_EQ(scene.report.count("ground"), 1);
    EXPECT_EQ(scene.report.names.size(), 3u);
    EXPECT_NEAR(scene.position().x, 3.0f - Radius - Skin, 2e-3f);
    EXPECT_NEAR(scene.position().z, 3.0f - Radius - Skin, 2e-3f);
}

TEST(Controller, ResizeKeepsTheBottomAndSetPositionTeleports)
{
    Scene scene;
    const double bottom = scene.controller->getPosition().y - Radius - 0.5 * Height;
    scene.controller->resize(0.05f);
    EXPECT_FLOAT_EQ(scene.controller->height(), 0.05f);
    EXPECT_NEAR(scene.controller->getPosition().y - Radius - 0.025, bottom, 1e-6);
    EXPECT_NEAR(scene.controller->getFootPosition().y, bottom, 1e-6);
    scene.controller->resize(Height);
    EXPECT_NEAR(scene.controller->getPosition().y, StandingY + Skin, 1e-6);

    // The crouched capsule is what collides: it now fits under a low beam.
    addBox(scene.world, {3, 1.75f + 0.5f, 0}, {0.5f, 0.5f, 3}, "beam"); // underside at 1.75
    scene.controller->resize(0.05f);
    scene.walk({0.1f, 0, 0}, 40);
    EXPECT_NEAR(scene.position().x, 4.0f, 1e-3f);
    EXPECT_FALSE(scene.controller->fitsHeight(Height)); // standing up would hit the beam
    EXPECT_TRUE(scene.controller->touchesAbove() == false);

    scene.controller->setPosition({10.0, 5.0, -3.0});
    EXPECT_EQ(scene.controller->getPosition(), dvec3(10.0, 5.0, -3.0));
    scene.report.clear();
    EXPECT_EQ(scene.move({0, -0.1f, 0}), 0); // in the air there: nothing under it yet
    EXPECT_TRUE(scene.report.names.empty());
    EXPECT_TRUE(scene.controller->fitsHeight(Height));
}

TEST(Controller, TouchesAboveOnlyWithSomethingOverTheHead)
{
    Scene scene;
    EXPECT_FALSE(scene.controller->touchesAbove());
    const float head = StandingY + Skin + Radius + 0.5f * Height;
    addBox(scene.world, {0, head + 10 * Skin + 0.5f, 0}, {2, 0.5f, 2}, "ceiling"); // just out of reach
    EXPECT_FALSE(scene.controller->touchesAbove());
    EXPECT_EQ(scene.move({0, 1.0f, 0}), CollisionUp);
    EXPECT_TRUE(scene.controller->touchesAbove());
}

TEST(Controller, StonesLandOnTheCapsule)
{
    Scene scene;
    Actor* stone = scene.world.createDynamic(at({0, 4, 0}), Geometry::sphere(0.5f), {0.5f, 0.5f, 0.0f}, 0.5f, "stone");
    for (int i = 0; i < 90; ++i)
        scene.world.step(Step);
    EXPECT_GT(stone->getGlobalPose().position.y, 2.4f); // resting on the head, not fallen through
}

TEST(Controller, FiltersLeaveOutActorKinds)
{
    Scene scene;
    addBox(scene.world, {2, 2, 0}, {0.5f, 2, 3});
    scene.controller->move({3, 0, 0}, MinDistance, Step, ControllerFilters{false, true});
    EXPECT_NEAR(scene.position().x, 3.0f, 1e-4f); // passed the static wall
    EXPECT_TRUE(scene.report.names.empty());
}

TEST(Controller, OutlivingItsWorldIsSafe)
{
    auto scene = std::make_unique<Scene>();
    auto controller = std::move(scene->controller);
    scene.reset();
    EXPECT_EQ(controller->move({1, 0, 0}, MinDistance, Step), 0);
}

TEST(Controller, IsDrawnInTheDebugOverlay)
{
    World world;
    CapsuleControllerDesc desc;
    desc.position = {0, 10, 0};
    CharacterController controller(world, desc);
    std::vector<World::DebugLine> lines;
    world.collectDebugLines(lines);
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_LT(glm::length(line.from - vec3(0, 10, 0)), desc.radius + 0.5f * desc.height + 1e-3f);
}

} // namespace
} // namespace physics
