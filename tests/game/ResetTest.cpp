#include "GameFixture.h"

#include "app/Player.h"
#include "game/GameGlobals.h"
#include "physics/Actor.h"
#include "scene/GameObject.h"

#include <chrono>
#include <thread>

namespace {

using ResetTest = GameTest;

TEST_F(ResetTest, NoTimerOfTheOldGameActsInTheNewOne)
{
    initSmall();
    dieAndReset(); // the new game starts at 0.5 s
    // Only the new game's spawn, teleport and survival timers are left.
    EXPECT_EQ(game.timers.count(), 3u);

    // The old spawn timer was due at 10 s, the old survival at 180 s.
    advance(10000 - 500 - 1);
    frame();
    advance(1);
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // time for a stray timer to act
    EXPECT_EQ(ghostsSpawned, 0);
    EXPECT_EQ(game.spawnQueue.size(), 0u);
    advance(500);
    ASSERT_TRUE(eventually([] { return ghostsSpawned == 1; }));
    frame();

    advance(180000 - 10500);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frame();
    EXPECT_FALSE(playerWon);
    EXPECT_FALSE(game.gameOver);
    advance(500);
    EXPECT_TRUE(eventually([] { return playerWon.load(); }));
}

TEST_F(ResetTest, EveryGameStartsAfreshAndTheOldLevelIsFreed)
{
    initSmall();
    for (int k = 1; k <= 2; ++k) {
        advance(10000);
        ASSERT_TRUE(eventually([&] { return ghostsSpawned == k; }));
        frame();
    }
    const std::size_t objectsInGame = game.objects.size() - 2; // without the two ghosts
    const std::size_t actors = world.actorCount() - 2;
    const int liveObjects = GameObject::liveCount();
    lives = 4;
    backpackCollected = true;
    invincible = true;
    game.player->controller->setPosition(dvec3(5.0, 10.0, 5.0));

    for (int round = 0; round < 3; ++round) {
        dieAndReset();
        EXPECT_EQ(lives, 3);
        EXPECT_FALSE(backpackCollected || invincible || playerDead || playerWon || ghostFreezeRunning);
        EXPECT_EQ(ghostsSpawned, 0);
        EXPECT_EQ(burstPosition, NoBurst);
        EXPECT_EQ(vec3(game.player->controller->getPosition()), vec3(0.0f, 1.6f, 0.0f));
        EXPECT_EQ(game.objects.size(), objectsInGame);
        EXPECT_TRUE(game.particleSystems.empty());
        EXPECT_EQ(world.actorCount(), actors);
        EXPECT_EQ(GameObject::liveCount(), liveObjects);
        EXPECT_FALSE(game.showTitle) << "the title belongs to the first game only";
        EXPECT_NE(game.backgroundMusic, nullptr);
    }
}

} // namespace
