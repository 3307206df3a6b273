/*
 * Checks what a level is made of and how it follows from the random sequence: object counts, grid
 * positions, tree spacing, instance matrices and the start of the next level. Positions are read
 * from the physics actors and compared either with fixed rules or with a layout recomputed here
 * from a generator in the same state. That recomputation has to draw numbers in the game's own
 * order, so a changed draw order in level building needs the same change in expectedLayout.
 */
#include "GameFixture.h"

#include "core/Random.h"
#include "game/GameObject.h"
#include "game/SpawnArea.h"
#include "game/TreePlacement.h"
#include "physics/Actor.h"
#include "scene/Model.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

namespace {

using LevelTest = GameTest;

// Null when an object has neither actor, as with ghosts that have not risen. Callers here use the
// result unchecked, so they pass only objects that have one.
const physics::Actor* actorOf(const GameObject* o) { return o->staticActor ? o->staticActor : o->dynamicActor; }

// Accepts -66.5, -65.5 and so on up to 65.5. For example -25.5 shifts to 41 and passes, 3.0 shifts
// to 69.5 and fails, and 66.5 is out of range. Halves are exact in a float, so no tolerance is
// needed.
bool onHalfGrid(float c)
{
    const float shifted = c + 66.5f;
    return c >= -66.5f && c <= 65.5f && shifted == std::floor(shifted);
}

std::vector<vec3> layoutOf(const Game& game)
{
    std::vector<vec3> out;
    for (const GameObject* o : game.level().objects)
        out.push_back(actorOf(o)->getGlobalPose().position);
    for (const GameObject* o : game.level().treeBoxes)
        out.push_back(actorOf(o)->getGlobalPose().position);
    return out;
}

// The layout the generator gives from where random stands, in layoutOf's order: the ground,
// the tree that carries the forest, the stones, the backpack and the grail, then the other
// trees' boxes.
std::vector<vec3> expectedLayout(const GameRules& rules, core::Random& random)
{
    const SpawnArea area(rules.levelSize);
    // The trees come first because they take their numbers from the sequence before anything else;
    // moving this line would shift every later position.
    const std::vector<vec3> trees = placeTrees(area, rules.treeCount, random).positions;
    const auto drawn = [&](float y) {
        // x and z are drawn in separate statements because C++ leaves the evaluation order of
        // constructor arguments in parentheses open, and x must get the earlier number.
        const float x = area.randomCoordinate(random);
        const float z = area.randomCoordinate(random);
        return vec3(x, y, z);
    };
    std::vector<vec3> out{vec3(0.0f, -1.0f, 0.0f)};
    out.push_back(trees.back());
    // Each division rounds down by itself, so this is not simply stoneCount: 60 gives 40 + 20, but
    // 5 gives 3 + 1 = 4.
    for (int i = 0; i < 2 * rules.stoneCount / 3 + rules.stoneCount / 3; ++i)
        out.push_back(drawn(-1.0f));
    out.push_back(drawn(0.5f));
    out.push_back(drawn(0.3f));
    // The last tree was already added as the second entry, so it is left out here.
    out.insert(out.end(), trees.begin(), trees.end() - 1);
    return out;
}

TEST_F(LevelTest, BuildsEveryObjectOnTheGridWithTreesApart)
{
    initFull();

    std::map<std::string, int> names;
    for (const GameObject* o : game->level().objects)
        ++names[actorOf(o)->name()];
    EXPECT_EQ(names, (std::map<std::string, int>{{"ground", 1}, {"tree", 1}, {"stone", 40}, {"stone2", 20},
                                                 {"backpack", 1}, {"grail", 1}}));
    // One of the 600 trees is the "tree" object itself; the other 599 have only a box and no
    // model.
    ASSERT_EQ(game->level().treeBoxes.size(), 599u);
    for (const GameObject* o : game->level().treeBoxes) {
        EXPECT_EQ(actorOf(o)->name(), "treeBBox");
        EXPECT_EQ(o->model, nullptr);
    }
    EXPECT_EQ(game->level().ghosts.size(), 17u);
    for (const GameObject* ghost : game->level().ghosts)
        EXPECT_TRUE(ghost->staticActor == nullptr && ghost->dynamicActor == nullptr);
    // The catch plane, the 64 level objects and 599 tree boxes; ghosts have no actor yet.
    EXPECT_EQ(world.actorCount(), 1u + 64u + 599u);
    EXPECT_EQ(game->level().groundPlane->name(), "pxground");
    EXPECT_NEAR(game->level().groundPlane->getGlobalPose().position.y, -20.0f, 1e-6f);
    // The plane faces along its local x axis, so its rotation must turn that axis upwards.
    const vec3 planeNormal = game->level().groundPlane->getGlobalPose().rotation * vec3(1, 0, 0);
    EXPECT_NEAR(planeNormal.y, 1.0f, 1e-6f);

    for (const GameObject* o : game->level().objects) {
        const vec3 p = actorOf(o)->getGlobalPose().position;
        // The ground lies at x = 0 and z = 0, which is off the half grid: 0 + 66.5 is not whole.
        if (actorOf(o)->name() == "ground")
            continue;
        EXPECT_TRUE(onHalfGrid(p.x) && onHalfGrid(p.z)) << actorOf(o)->name() << " at " << p.x << ", " << p.z;
    }

    std::vector<vec3> trees;
    for (const GameObject* o : game->level().treeBoxes)
        trees.push_back(actorOf(o)->getGlobalPose().position);
    // The tree that carries the forest is listed among the objects, so it has to be added for the
    // spacing check to cover all 600.
    for (const GameObject* o : game->level().objects)
        if (actorOf(o)->name() == "tree")
            trees.push_back(actorOf(o)->getGlobalPose().position);
    ASSERT_EQ(trees.size(), 600u);
    float closest = 1e9f;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        EXPECT_TRUE(onHalfGrid(trees[i].x) && onHalfGrid(trees[i].z));
        EXPECT_EQ(trees[i].y, -1.0f);
        // Compares each pair once. Height is left out, since the spacing rule works on the ground
        // plane.
        for (std::size_t j = i + 1; j < trees.size(); ++j)
            closest = std::min(closest, glm::length(vec2(trees[i].x - trees[j].x, trees[i].z - trees[j].z)));
    }
    EXPECT_GE(closest, 3.0f);
}

// The spacing rule itself, at its edge: 3.0 apart is allowed, anything closer is not.
TEST(TreeSpacing, ExactlyThreeApartIsAllowed)
{
    struct Case {
        float dx, dz;
        bool crowded;
    };
    const Case cases[] = {
        {3.0f, 0.0f, false}, {0.0f, -3.0f, false}, {-3.0f, 0.0f, false}, {2.0f, 3.0f, false},
        {2.0f, 2.0f, true},  // 2.83
        {std::nextafter(3.0f, 0.0f), 0.0f, true},
        {0.0f, 0.0f, true},
    };
    // With x at 0.5, adding the largest float below 3 still gives an exact result, so the near
    // miss is not rounded up to 3.
    const vec3 tree(0.5f, -1.0f, -4.5f);
    // The distant tree is listed first, so a check that stopped at the first entry would miss the
    // near one.
    for (const Case& c : cases)
        EXPECT_EQ(crowded(tree.x + c.dx, tree.z + c.dz, {vec3(40.0f, -1.0f, 40.0f), tree}), c.crowded)
            << c.dx << ", " << c.dz;
    EXPECT_FALSE(crowded(tree.x, tree.z, {})) << "the first tree stands anywhere";
}

TEST_F(LevelTest, TreeInstancesAreTurnedThenStretchedThenMoved)
{
    initSmall();
    const GameObject* treeObject = nullptr;
    for (const GameObject* o : game->level().objects)
        if (actorOf(o)->name() == "tree")
            treeObject = o;
    ASSERT_NE(treeObject, nullptr);
    const Model& trees = *treeObject->model;
    ASSERT_EQ(trees.instanceCount, 20);
    ASSERT_EQ(trees.instanceMatrices.size(), 20u);
    ASSERT_EQ(trees.instanceNormalMatrices.size(), 20u);
    // The last instance stands where the tree object's box is.
    EXPECT_EQ(vec3(trees.instanceMatrices.back()[3]), actorOf(treeObject)->getGlobalPose().position);
    for (std::size_t i = 0; i < trees.instanceMatrices.size(); ++i) {
        // Cutting the matrix down to 3x3 drops the translation and leaves only turn and stretch.
        const mat3 m(trees.instanceMatrices[i]);
        // Rotation first, then the stretch: each row's length is that axis' scale.
        const mat3 rows = glm::transpose(m);
        EXPECT_THAT(glm::length(rows[0]), testing::AllOf(testing::Ge(0.9f), testing::Le(1.9f)));
        EXPECT_THAT(glm::length(rows[1]), testing::AllOf(testing::Ge(1.5f), testing::Le(2.5f)));
        EXPECT_THAT(glm::length(rows[2]), testing::AllOf(testing::Ge(0.9f), testing::Le(1.9f)));
        // Column 1 is where the tree's own up axis ends up. Without x and z parts, the tree stays
        // upright and turns only about the vertical.
        EXPECT_EQ(m[1][0], 0.0f);
        EXPECT_EQ(m[1][2], 0.0f);
        // A normal matrix is the inverse transpose of the model's 3x3 part, so multiplying it by
        // the transpose must give the identity.
        const mat3 product = trees.instanceNormalMatrices[i] * glm::transpose(m);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST_F(LevelTest, FirstLevelIsTheSameOnEveryRunAndTheNextDiffers)
{
    initSmall();
    const std::vector<vec3> first = layoutOf(*game);

    // Another game, in a world of its own: its sequence starts where this one's did.
    physics::World otherWorld;
    core::GameClock otherClock;
    otherClock.useFixedStep(1.0 / 60.0);
    Camera otherCamera = camera;
    std::vector<vec3> again;
    {
        // The inner block ends this game before the world, clock and camera it was given go out of
        // scope.
        const Game other(GameSetup{.world = otherWorld, .clock = otherClock, .camera = otherCamera, .rules = rules});
        again = layoutOf(other);
    }
    EXPECT_EQ(first, again);

    dieAndReset();
    const std::vector<vec3> second = layoutOf(*game);
    // With equal sizes, the difference checked next must come from positions and not from a
    // missing object.
    ASSERT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
}

// A ghost hit that leaves lives draws two numbers, so the next level is built further on in
// the sequence than after a game without hits.
TEST_F(LevelTest, GhostHitsMoveTheNextLevelOnInTheSequence)
{
    initSmall();
    core::Random sequence;
    // The generator is passed by reference, so afterwards it stands where the game's does once the
    // first level is built. The copy below keeps that state for the counterexample.
    ASSERT_EQ(layoutOf(*game), expectedLayout(game->rules(), sequence)) << "the first level";
    core::Random withoutHits = sequence;

    physics::Actor* ghost = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), vec3(3.0f, -1.0f, 4.0f)},
                                                physics::Geometry::box(vec3(0.5f)), physics::Material{}, 0.5f, "ghost");
    ghost->setKinematic(true);
    const physics::ControllerShapeHit touch{ghost, vec3(3.0f, -1.0f, 4.0f), vec3(0, 1, 0), vec3(0.0f), 0.0f};
    testing::internal::CaptureStdout();
    game->contacts().onShapeHit(touch);
    // Without this the second touch would fall into the invincible time that follows the first.
    game->setInvincible(false); // the second touch counts at once
    game->contacts().onShapeHit(touch);
    ASSERT_EQ(game->snapshot().lives, 1);
    // Two hits at two draws each make four.
    for (int draw = 0; draw < 4; ++draw)
        sequence.next();

    // Frames of no time: the hits' burst spawns no particles, so the hits are the only draws
    // between the two levels.
    game->playerDies();
    frame(0.0f);
    advance(500);
    ASSERT_TRUE(eventually([&] { return game->snapshot().resetRequested; }));
    // The reset has only been requested so far; this frame carries it out, and the game number
    // becomes 1.
    frame(0.0f);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game->snapshot().game, 1u);

    const std::vector<vec3> second = layoutOf(*game);
    EXPECT_EQ(second, expectedLayout(game->rules(), sequence));
    EXPECT_NE(second, expectedLayout(game->rules(), withoutHits));
}

TEST_F(LevelTest, NoGhostsWhenTheSpawnIntervalIsTheWholeCountdown)
{
    // Must come before initSmall(), which builds the level from the rules.
    rules.ghostSpawnInterval = rules.survivalSeconds;
    initSmall();
    EXPECT_TRUE(game->level().ghosts.empty());
}

} // namespace
