/*
 * Checks which physics body an object gets when it is added to the game under a given name. Each
 * table row adds one object, inspects its actor and the level list it was filed in, then runs the
 * world and compares the actor's motion with the row. A second test looks at where a body's
 * friction and bounce come from. Both tests call initSmall before they use the game.
 */
#include "GameFixture.h"

#include "game/GameObject.h"
#include "physics/Actor.h"

#include <algorithm>
#include <cmath>

namespace {

struct AddCase {
    // Handed to addObject as well as labelling the case. The name decides the physics: stone and
    // backpack are both dynamic, yet only the stone falls.
    const char* name;
    bool dynamic;
    // after a second of simulation
    bool inTreeBoxes;
    bool falls;
    vec3 spin;
    float mass;           // 0: not checked (statics, density-derived)
    float linearDamping;  // checked with mass
    float angularDamping;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddObjectTest : public GameTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddObjectTest, GivesEachKindItsPhysics)
{
    const AddCase& c = GetParam();
    initSmall();
    const auto& list = c.inTreeBoxes ? game->level().treeBoxes : game->level().objects;
    const auto& other = c.inTreeBoxes ? game->level().objects : game->level().treeBoxes;
    // An object filed in both lists would pass the count below, so the other list must also keep
    // its size.
    const std::size_t otherBefore = other.size();
    GameObject object;
    const vec3 start(2.5f, 5.0f, -3.5f);
    game->addObject(&object, start, physics::Geometry::sphere(0.5f), c.name, c.dynamic);

    physics::Actor* actor = c.dynamic ? object.dynamicActor : object.staticActor;
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(c.dynamic ? object.staticActor : object.dynamicActor, nullptr);
    EXPECT_EQ(actor->name(), c.name);
    EXPECT_EQ(std::count(list.begin(), list.end(), &object), 1);
    EXPECT_EQ(other.size(), otherBefore);
    EXPECT_TRUE(object.hasMaterial);
    EXPECT_EQ(object.material.restitution, 0.5f);

    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60.0f);
    const vec3 at = actor->getGlobalPose().position;
    if (c.falls) {
        EXPECT_LT(at.y, start.y - 1.0f);
    } else {
        // A body that does not fall must not drift at all, so the match is exact; backpack and
        // grail turn on the spot.
        EXPECT_EQ(at, start);
    }
    if (c.dynamic) {
        EXPECT_NEAR(glm::length(actor->angularVelocity() - c.spin), 0.0f, 1e-4f);
    }
    if (c.mass > 0.0f) {
        EXPECT_EQ(actor->mass(), c.mass);
        EXPECT_EQ(actor->linearDamping(), c.linearDamping);
        EXPECT_EQ(actor->angularDamping(), c.angularDamping);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AddObjectTest,
    testing::Values(AddCase{"ground", false, false, false, vec3(0.0f), 0, 0, 0},
                    AddCase{"treeBBox", false, true, false, vec3(0.0f), 0, 0, 0},
                    AddCase{"stone", true, false, true, vec3(0.0f), 0.2f, 1.5f, 1.0f},
                    AddCase{"stone2", true, false, true, vec3(0.0f), 0.2f, 1.5f, 1.5f},
                    AddCase{"backpack", true, false, false, vec3(0, 1, 0), 0, 0, 0},
                    AddCase{"grail", true, false, false, vec3(0, 1, 0), 0, 0, 0},
                    AddCase{"ghost", true, false, false, vec3(0.0f), 0, 0, 0}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST_F(GameTest, AnObjectKeepsAMaterialOfItsOwn)
{
    initSmall();
    GameObject object;
    object.material = physics::Material{0.9f, 0.8f, 0.1f};
    object.hasMaterial = true;
    game->addObject(&object, vec3(0.0f), physics::Geometry::box(vec3(1.0f)), "stone", true);
    // The body is made with the object's material, not the default one.
    ASSERT_NE(object.dynamicActor, nullptr);
    // The actor holds square roots: 0.8 becomes about 0.894 and 0.1 about 0.316, so the product of
    // two equal bodies' values gives the material's number back.
    EXPECT_FLOAT_EQ(object.dynamicActor->friction(), std::sqrt(0.8f));
    EXPECT_FLOAT_EQ(object.dynamicActor->restitution(), std::sqrt(0.1f));

    GameObject plain;
    game->addObject(&plain, vec3(5.0f, 0.0f, 0.0f), physics::Geometry::box(vec3(1.0f)), "stone", true);
    ASSERT_NE(plain.dynamicActor, nullptr);
    EXPECT_FLOAT_EQ(plain.dynamicActor->friction(), std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(plain.dynamicActor->restitution(), std::sqrt(0.5f));
}

} // namespace
