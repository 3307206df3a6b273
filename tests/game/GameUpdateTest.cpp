#include "GameFixture.h"

#include "game/Camera.h"
#include "game/GameGlobals.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "game/Sound.h"
#include "physics/Actor.h"
#include "scene/Model.h"

#include <algorithm>

namespace {

// A row names what differs from a quiet frame of a game in play.
struct FrameCase {
    const char* what;
    bool won = false, dead = false, overBefore = false, backpack = false;
    vec3 burst = NoBurst;
    // after one frame
    bool overAfter = false;
    int resetTimersStarted = 0;
    bool musicKept = true;
    int winMusic = 0;
    bool freezeRunning = false;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

class GameUpdateTest : public GameTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(GameUpdateTest, OneFrameOfTheGame)
{
    const FrameCase& c = GetParam();
    initSmall();
    ASSERT_NE(game.backgroundMusic, nullptr);
    playerWon = c.won;
    playerDead = c.dead;
    game.status.gameOver = c.overBefore;
    backpackCollected = c.backpack;
    burstPosition = c.burst;

    testing::internal::CaptureStdout();
    frame();
    EXPECT_EQ(game.status.gameOver, c.overAfter);
    EXPECT_EQ(game.backgroundMusic != nullptr, c.musicKept);
    EXPECT_EQ(timesPlayed(sound::WinMusic), c.winMusic);
    EXPECT_EQ(ghostFreezeRunning, c.freezeRunning);
    EXPECT_EQ(burstPosition, NoBurst);
    game.shutdownTimers();
    const std::vector<std::string> printed = capturedMessages();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "\nStarted reset timer"), c.resetTimersStarted);
}

const vec3 Burst{1.0f, 0.0f, 2.0f};

INSTANTIATE_TEST_SUITE_P(
    Cases, GameUpdateTest,
    testing::Values(
        FrameCase{.what = "playing"},
        FrameCase{.what = "won", .won = true, .overAfter = true, .resetTimersStarted = 1, .musicKept = false,
                  .winMusic = 1},
        FrameCase{.what = "dead", .dead = true, .overAfter = true, .resetTimersStarted = 1, .musicKept = false},
        FrameCase{.what = "won_and_dead_in_one_frame", .won = true, .dead = true, .overAfter = true,
                  .resetTimersStarted = 1, .musicKept = false, .winMusic = 1},
        FrameCase{.what = "already_over", .won = true, .dead = true, .overBefore = true, .overAfter = true},
        FrameCase{.what = "backpack_freezes_the_ghosts", .backpack = true, .freezeRunning = true},
        FrameCase{.what = "pending_burst_is_taken", .burst = Burst}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.what); });

using GameFrameTest = GameTest;

TEST_F(GameFrameTest, OneFreezeTimerWhateverTheFrameRate)
{
    initSmall();
    const std::size_t before = game.timers.count();
    backpackCollected = true;
    frame();
    frame();
    frame();
    EXPECT_EQ(game.timers.count(), before + 1);
    EXPECT_TRUE(ghostFreezeSnapshot);
}

TEST_F(GameFrameTest, TheResetFrameUpdatesNothingElse)
{
    initSmall();
    playerDead = true;
    frame();
    advance(500);
    ASSERT_TRUE(eventually([&] { return game.status.resetRequested.load(); }));
    frame();
    EXPECT_FALSE(game.status.gameOver);
    EXPECT_FALSE(game.status.resetRequested);
    EXPECT_FALSE(playerDead);

    const auto stone = std::find_if(game.level.objects.begin(), game.level.objects.end(),
                                    [](const GameObject* o) { return o->dynamicActor && o->dynamicActor->name() == "stone"; });
    ASSERT_NE(stone, game.level.objects.end());
    EXPECT_EQ((*stone)->model->modelMatrix, mat4(1.0f)) << "a new object was updated in the reset frame";
    frame();
    EXPECT_EQ(vec3((*stone)->model->modelMatrix[3]), (*stone)->dynamicActor->getGlobalPose().position);
}

// A burst becomes an emitter of the level, run every frame; the pool is ordered by distance
// from the camera's eye (blending draws far to near), or from the origin with no camera.
TEST_F(GameFrameTest, ABurstIsEmittedAndOrderedFromTheCamerasEye)
{
    initSmall();
    Camera camera(45.0, 1.0, 0.1, 100.0, false);
    camera.setPosition(vec3(20.0f, 1.0f, 0.0f));
    const struct {
        Camera* camera;
        int liveAfter; // the earlier emitter runs on, into the same pool
    } cases[] = {{&camera, 95}, {nullptr, 94 + 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera ? "camera" : "no camera");
        game.camera = c.camera;
        burstPosition = Burst;
        frame();
        ASSERT_FALSE(game.level.particleEmitters.empty());
        const ParticleEmitter& burst = *game.level.particleEmitters.back();
        EXPECT_EQ(&burst, game.level.ownedParticleEmitters.back().get());
        EXPECT_EQ(burst.position(), Burst);
        EXPECT_EQ(burst.count(), c.liveAfter);
        const vec3 eye = c.camera ? c.camera->getPosition() : vec3(0.0f);
        const vec3 farthest = particlePool[0].position - eye;
        EXPECT_FLOAT_EQ(particlePool[0].cameraDistance, glm::dot(farthest, farthest));
    }
    game.camera = nullptr;
}

} // namespace
