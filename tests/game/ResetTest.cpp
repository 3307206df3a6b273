#include "GameFixture.h"

#include "game/GameObject.h"
#include "game/Player.h"
#include "physics/Actor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ResetTest = GameTest;

TEST_F(ResetTest, NoTimerOfTheOldGameActsInTheNewOne)
{
    initSmall();
    dieAndReset(); // the new game starts at 0.5 s
    // Only the new game's spawn, teleport and survival timers are left.
    EXPECT_EQ(game->timerCount(), 3u);

    // The old spawn timer was due at 10 s, the old survival timer at 180 s; the new ones are
    // due half a second later. Each deadline is met by the new game's timer alone.
    testing::internal::CaptureStdout();
    advance(10000);
    ASSERT_TRUE(eventually([&] { return game->snapshot().ghostsSpawned == 1; }));
    frame();
    EXPECT_EQ(game->pendingSpawns(), 0u);
    const std::vector<GameObject*>& objects = game->level().objects;
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](const GameObject* o) { return o->dynamicActor && o->dynamicActor->name() == "ghost"; }),
              1);

    advance(170000);
    ASSERT_TRUE(eventually([&] { return game->snapshot().playerWon; }));
    // Once every thread is joined the log is complete: a timer of the old game that was still
    // alive would have added a line, whether it acted at its deadline or was stopped now.
    game->shutdownTimers();
    const std::vector<std::string> printed = capturedMessages();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "\nTime is up! You survived!"), 1);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "Stopped survival timer..."), 0);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "Stopped ghost spawn timer..."), 1);
}

TEST_F(ResetTest, EveryGameStartsAfreshAndTheOldLevelIsFreed)
{
    initSmall();
    for (int k = 1; k <= 2; ++k) {
        advance(10000);
        ASSERT_TRUE(eventually([&] { return game->snapshot().ghostsSpawned == k; }));
        frame();
    }
    const std::size_t objectsInGame = game->level().objects.size() - 2; // without the two ghosts
    const std::size_t actors = world.actorCount() - 2;
    const int liveObjects = GameObject::liveCount();
    // The title timer acts at 5 s; a reset before it has acted would stop it with the title up.
    ASSERT_TRUE(eventually([&] { return !game->snapshot().showTitle; }));
    game->setLives(4);
    game->collectBackpack();
    game->setInvincible(true);
    game->playerWins();
    game->player()->controller->setPosition(dvec3(5.0, 10.0, 5.0));

    for (int round = 0; round < 3; ++round) {
        // Dies, and a ghost hits during the reset delay: its burst is pending when the game resets.
        game->playerDies();
        frame();
        advance(500);
        ASSERT_TRUE(eventually([&] { return game->snapshot().resetRequested; }));
        game->burstAt(vec3(1.0f));
        frame();

        const GameSnapshot now = game->snapshot();
        EXPECT_EQ(now.lives, 3);
        EXPECT_FALSE(now.backpackCollected || now.invincible || now.playerDead || now.playerWon ||
                     now.ghostFreezeRunning);
        EXPECT_EQ(now.ghostsSpawned, 0);
        EXPECT_EQ(vec3(game->player()->controller->getPosition()), vec3(0.0f, 1.6f, 0.0f));
        EXPECT_EQ(game->level().objects.size(), objectsInGame);
        EXPECT_TRUE(game->level().particleEmitters.empty());
        EXPECT_EQ(world.actorCount(), actors);
        EXPECT_EQ(GameObject::liveCount(), liveObjects);
        EXPECT_FALSE(now.showTitle) << "the title belongs to the first game only";
        EXPECT_TRUE(now.musicOn);
        frame();
        EXPECT_TRUE(game->level().particleEmitters.empty()) << "the old game's burst came into the new one";
    }
}

} // namespace
