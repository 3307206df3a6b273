/*
 * Moves single ghosts through a real physics world and compares their position and model matrix
 * with values worked out by hand. GhostInWorld pairs each update with one world step, because
 * update only sets a target and the pose changes in the step. What a ghost knows of the game, such
 * as the player's position, the freeze and the teleport permission, reaches it through
 * ObjectFrame. The last test uses the same rig for items, told apart by the actor's name.
 */
#include "game/GameObject.h"
#include "game/GhostChase.h"
#include "physics/Actor.h"
#include "physics/World.h"
#include "scene/Model.h"
#include "support/CaseName.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Speed = 3.0f;
// Speed * Dt makes a full stride 1.5 units. Dt goes to update only; the world is stepped by 1/60,
// and the kinematic target is reached in that one step.
constexpr float Dt = 0.5f;

// One ghost in a real world, moved the way a frame moves it: update sets the kinematic
// target, the next step reaches it.
struct GhostInWorld {
    physics::World world;
    // The ghost is given this model's address, so the model is declared first and outlives it.
    Model model{MURK_SOURCE_DIR "/tests/game/fixtures/assets/models/", "ghost.obj", Surface::Glowing};
    GameObject ghost{&model};

    explicit GhostInWorld(vec3 at, const char* name = "ghost")
    {
        ghost.dynamicActor = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), at}, physics::Geometry::box(vec3(0.5f, 0.6f, 0.5f)),
                                                 physics::Material{}, 0.5f, name);
        ghost.dynamicActor->setGravityEnabled(false);
        ghost.dynamicActor->setKinematic(true);
        ghost.speed = Speed;
    }
    vec3 position() const { return ghost.dynamicActor->getGlobalPose().position; }
    void frame(const ObjectFrame& seen)
    {
        ghost.update(Dt, seen);
        world.step(1.0f / 60.0f);
    }
    void frame(dvec3 player) { frame(ObjectFrame{.playerPosition = player}); }
};

struct ChaseCase {
    const char* what;
    vec3 ghost;
    dvec3 player; // the aim point is 2.2 below it
    bool frozen;
    vec3 step;
    float angle;
};

void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.what; }

class GhostChaseTest : public testing::TestWithParam<ChaseCase> {};

TEST_P(GhostChaseTest, MovesTowardsTheAimPointAndFacesThePlayer)
{
    const ChaseCase& c = GetParam();
    GhostInWorld g(c.ghost);
    g.frame(ObjectFrame{.playerPosition = c.player, .ghostsFrozen = c.frozen});

    const vec3 moved = g.position() - c.ghost;
    EXPECT_NEAR(moved.x, c.step.x, 1e-4f);
    EXPECT_NEAR(moved.y, c.step.y, 1e-4f);
    EXPECT_NEAR(moved.z, c.step.z, 1e-4f);
    // The model turns about the vertical axis at the ghost's pose before this frame's step.
    const mat4 expected = glm::rotate(glm::translate(mat4(1.0f), c.ghost), c.angle, vec3(0, 1, 0));
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(g.model.modelMatrix[col][row], expected[col][row], 1e-4f) << col << "," << row;
}

// A player at height 1.2 puts the aim point at -1, level with the ghosts of the first four cases,
// so their steps are purely horizontal. From y 3 the ghost must sink, by 0.3 * 3 * 0.5 = 0.45.
// Straight above or below the aim point there is no horizontal heading, and the expected angle is
// Pi / 2; at the aim point itself it is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GhostChaseTest,
    testing::Values(
        ChaseCase{"straight ahead", {0, -1, 0}, {0, 1.2, 10}, false, {0, 0, Speed * Dt}, 0.0f},
        ChaseCase{"to the right", {0, -1, 0}, {10, 1.2, 0}, false, {Speed * Dt, 0, 0}, Pi / 2},
        ChaseCase{"to the left turns the other way", {0, -1, 0}, {-10, 1.2, 0}, false, {-Speed * Dt, 0, 0}, -Pi / 2},
        ChaseCase{"behind", {0, -1, 0}, {0, 1.2, -10}, false, {0, 0, -Speed * Dt}, Pi},
        ChaseCase{"directly below rises at full speed", {0, -5, 0}, {0, 1.2, 0}, false, {0, Speed * Dt, 0}, Pi / 2},
        ChaseCase{"directly above sinks at 0.3 of it", {0, 3, 0}, {0, 1.2, 0}, false, {0, -0.3f * Speed * Dt, 0}, Pi / 2},
        ChaseCase{"at the aim point stays", {0, 0, 0}, {0, 2.2, 0}, false, {0, 0, 0}, 0.0f},
        ChaseCase{"frozen stays and faces ahead", {0, -1, 0}, {10, 1.2, 0}, true, {0, 0, 0}, 0.0f}),
    [](const testing::TestParamInfo<ChaseCase>& info) { return testsupport::caseName(info.param.what); });

TEST(GhostTeleportTest, TheArmedTeleportThrowsOneNearGhostToThePlayersFarSide)
{
    const dvec3 player(2.0, 1.2, 3.0);
    GhostInWorld near({4.0f, -1.0f, 5.0f});
    GhostInWorld alsoNear({0.0f, -1.0f, 0.0f});
    std::atomic<bool> armed{true};
    ObjectFrame seen{.playerPosition = player, .ghostCount = 2, .ghostTeleportArmed = &armed};

    near.frame(seen); // too early in the game: the permission waits
    EXPECT_TRUE(armed);

    seen.ghostCount = 3;
    // Read again because the frame above already moved the ghost by a chase step; the teleport
    // starts from this position.
    const vec3 before = near.position();
    near.frame(seen);
    EXPECT_FALSE(armed);
    // 1.1 x (2P - G) from where the ghost stood, at ground height.
    const vec3 after = near.position();
    // For a ghost standing at (3, -1, 4) the formula gives x = 1.1 * (4 - 3) = 1.1 and z = 1.1 *
    // (6 - 4) = 2.2.
    EXPECT_NEAR(after.x, 1.1f * (2.0f * 2.0f - before.x), 1e-4f);
    EXPECT_NEAR(after.y, -1.0f, 1e-4f);
    EXPECT_NEAR(after.z, 1.1f * (2.0f * 3.0f - before.z), 1e-4f);
    alsoNear.frame(seen);
    EXPECT_NE(alsoNear.position(), vec3(0.0f, -1.0f, 0.0f)) << "spent: the second ghost only chases";
}

TEST(GameObjectTest, ItemsAreDrawnSmallerOrTiltedAndActorlessObjectsSaySo)
{
    GhostInWorld backpack({1, 2, 3}, "backpack");
    backpack.frame(dvec3(0.0));
    // The length of a basis column is the scale along that axis.
    EXPECT_NEAR(glm::length(vec3(backpack.model.modelMatrix[0])), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(vec3(backpack.model.modelMatrix[1])), 0.5f, 1e-5f);

    GhostInWorld grail({1, 2, 3}, "grail");
    grail.frame(dvec3(0.0));
    const mat4 tilted = glm::rotate(glm::translate(mat4(1.0f), vec3(1, 2, 3)), 0.2f, vec3(1, 0, 0));
    EXPECT_NEAR(grail.model.modelMatrix[1][2], tilted[1][2], 1e-5f);
    EXPECT_EQ(grail.ghost.rotationAxis, vec3(1, 0, 0));

    // Has neither a model nor an actor, so update must report that and return before it uses
    // either.
    GameObject nothing;
    testing::internal::CaptureStdout();
    nothing.update(Dt, ObjectFrame{});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No actor is set for this object!\n");
}

} // namespace
