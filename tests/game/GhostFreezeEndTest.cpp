// The freeze timer clears its two flags while the main thread may be between frames; an
// update that lands between the two stores must not start a second freeze.
#include "GameFixture.h"

#include "game/GameObject.h"
#include "game/GhostFreeze.h"
#include "physics/Actor.h"

#include <cmath>

namespace {

// A flag that runs the frame's freeze check after every store, as an update could.
struct WatchedFlag {
    bool value = true;
    std::function<void()> afterStore;
    WatchedFlag& operator=(bool v)
    {
        value = v;
        afterStore();
        return *this;
    }
};

TEST(GhostFreezeEnd, AnUpdateBetweenTheTwoStoresStartsNoSecondFreeze)
{
    WatchedFlag backpack;
    WatchedFlag running;
    int secondFreezes = 0;
    const auto updateRunsNow = [&] { secondFreezes += ghostFreezeDue(backpack.value, running.value) ? 1 : 0; };
    backpack.afterStore = updateRunsNow;
    running.afterStore = updateRunsNow;
    endGhostFreeze(backpack, running);
    EXPECT_EQ(secondFreezes, 0);
    EXPECT_FALSE(backpack.value);
    EXPECT_FALSE(running.value);
}

using GhostHandOverTest = GameTest;

// A spawn that fails leaves its ghost next in line, also for a request already queued behind.
TEST_F(GhostHandOverTest, AFailedSpawnNeverMakesALaterOneAddAGhostTwice)
{
    initSmall();
    testing::internal::CaptureStdout();
    game->requestGhost(std::nanf(""), 3.0f, 0.5);
    game->requestGhost(4.0f, 3.0f, 0.5);
    frame();
    game->requestGhost(6.0f, 3.0f, 0.5);
    frame();
    EXPECT_EQ(capturedMessages(), std::vector<std::string>{"No ghost created due to occupied position collision"});
    std::vector<const GameObject*> ghosts;
    for (const GameObject* o : game->level().objects)
        if (o->dynamicActor && o->dynamicActor->name() == "ghost")
            ghosts.push_back(o);
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_NE(ghosts[0], ghosts[1]) << "the same ghost was added twice";
    EXPECT_EQ(ghosts[0], game->level().ghosts[0]);
    EXPECT_EQ(ghosts[1], game->level().ghosts[1]);
    EXPECT_EQ(game->snapshot().ghostsSpawned, 2);
}

} // namespace
