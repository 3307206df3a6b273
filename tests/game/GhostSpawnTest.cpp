/*
 * Pins down when, where and how fast ghosts appear during a game, by driving the fixture's clock
 * in steps of 10000 and reading the level back. A test lets time pass, waits until the snapshot's
 * ghost count has risen, runs one frame and only then looks at the level's objects. The expected
 * places and speeds are exact, so a change in how random numbers are drawn shows up here. The last
 * test reads the timer's printed lines as well as the ghosts.
 */
#include "GameFixture.h"

#include "game/GameObject.h"
#include "physics/Actor.h"

#include <gmock/gmock.h>

namespace {

using GhostSpawnTest = GameTest;
using testing::AllOf;
using testing::Ge;
using testing::Le;

struct SpawnedGhost {
    vec3 position;
    float speed;
};

// Keeps the order of the level's objects, which the first test relies on: back() is taken as the
// newest ghost.
std::vector<SpawnedGhost> ghostsIn(const Game& game)
{
    std::vector<SpawnedGhost> out;
    for (const GameObject* o : game.level().objects)
        if (o->dynamicActor && o->dynamicActor->name() == "ghost")
            out.push_back({o->dynamicActor->getGlobalPose().position, o->speed});
    return out;
}

TEST_F(GhostSpawnTest, EveryGameBringsTheSameGhostsToTheSamePlaces)
{
    const vec3 places[] = {{-25.5f, -1.0f, 46.5f}, {-33.5f, -1.0f, -49.5f}, {-26.5f, -1.0f, 31.5f}};
    const float speeds[] = {static_cast<float>(2.5 + 6334 / 32767.0), static_cast<float>(2.5 + 15724 / 32767.0),
                            static_cast<float>(2.5 + 26962 / 32767.0)};
    initSmall();
    // Both rounds compare against the same tables, so the second game must repeat the first one's
    // ghosts and start without any.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first game" : "second game");
        EXPECT_TRUE(ghostsIn(*game).empty());
        for (int k = 1; k <= 3; ++k) {
            advance(10000);
            ASSERT_TRUE(eventually([&] { return game->snapshot().ghostsSpawned == k; }));
            frame();
            const std::vector<SpawnedGhost> ghosts = ghostsIn(*game);
            ASSERT_EQ(ghosts.size(), static_cast<std::size_t>(k));
            EXPECT_EQ(ghosts.back().position, places[k - 1]);
            EXPECT_EQ(ghosts.back().speed, speeds[k - 1]);
        }
        dieAndReset();
    }
}

TEST_F(GhostSpawnTest, GhostsAreKinematicWithoutGravityAndTheSixthOnIsFaster)
{
    initSmall();
    for (int k = 1; k <= 6; ++k) {
        advance(10000);
        ASSERT_TRUE(eventually([&] { return game->snapshot().ghostsSpawned == k; }));
        frame();
    }
    const std::vector<SpawnedGhost> ghosts = ghostsIn(*game);
    ASSERT_EQ(ghosts.size(), 6u);
    // The two ranges do not overlap, so a fifth ghost that is already fast fails, and so does a
    // sixth that is still slow.
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(ghosts[i].speed, AllOf(Ge(2.5f), Le(3.5f))) << i;
    EXPECT_THAT(ghosts[5].speed, AllOf(Ge(4.5f), Le(5.5f)));
    for (const GameObject* o : game->level().objects)
        if (o->dynamicActor && o->dynamicActor->name() == "ghost") {
            EXPECT_TRUE(o->dynamicActor->isKinematic());
            EXPECT_FALSE(o->dynamicActor->gravityEnabled());
        }
}

TEST_F(GhostSpawnTest, AfterTheLastGhostTheTimerWaitsOnceMoreAndEnds)
{
    // Set before initSmall(), which starts the game under these rules. Ghosts rise after 10 and 20
    // seconds; the third wait brings none.
    rules.survivalSeconds = 30; // two ghosts
    testing::internal::CaptureStdout();
    initSmall();
    for (int k = 1; k <= 3; ++k) {
        advance(10000);
        // The third step raises no count, so there is nothing to wait for.
        if (k <= 2) {
            ASSERT_TRUE(eventually([&] { return game->snapshot().ghostsSpawned == k; }));
        }
        frame();
    }
    // Survival (30 s) has ended too by now; wait for both to have printed their last words.
    ASSERT_TRUE(eventually([&] { return game->snapshot().playerWon; }));
    game->shutdownTimers();
    std::vector<std::string> spawnLines;
    for (const std::string& m : capturedMessages())
        if (m.find("ghost spawn") != std::string::npos || m.find("Next ghost") != std::string::npos)
            spawnLines.push_back(m);
    // Three announcements for two ghosts: the wait after the second one is announced too.
    EXPECT_EQ(spawnLines, (std::vector<std::string>{"\nNext ghost appears in 10 seconds",
                                                    "\nNext ghost appears in 10 seconds",
                                                    "\nNext ghost appears in 10 seconds",
                                                    "Stopped ghost spawn timer..."}));
    EXPECT_EQ(ghostsIn(*game).size(), 2u);
}

} // namespace
