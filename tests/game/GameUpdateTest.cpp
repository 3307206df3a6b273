/*
 * Runs whole frames of a small game and checks what they leave in the snapshot, the sound counts,
 * the level and the printed messages. The table test raises requests such as a win, a death or a
 * burst between frames and expects the next update to act on them once. The other tests follow an
 * effect across several frames: a freeze, a delayed reset, and emitters sharing one particle pool.
 * The game must be built by initSmall before a request is raised.
 */
#include "GameFixture.h"

#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "game/Sound.h"
#include "physics/Actor.h"
#include "scene/Model.h"

#include <algorithm>

namespace {

// A row names what differs from a quiet frame of a game in play.
struct FrameCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* what;
    bool won = false, dead = false, backpack = false;
    bool overBefore = false; // ended by a death in an earlier frame
    vec3 burst = NoBurst;
    // after one frame
    bool overAfter = false;
    int resetTimersStarted = 0;
    bool musicKept = true;
    int winMusic = 0;
    bool freezeRunning = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FrameCase's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

class GameUpdateTest : public GameTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(GameUpdateTest, OneFrameOfTheGame)
{
    const FrameCase& c = GetParam();
    initSmall();
    ASSERT_TRUE(game->snapshot().musicOn);
    // This frame runs before the capture starts, so the reset timer of the earlier death is not in
    // the counted output: already_over expects 0.
    if (c.overBefore) {
        game->playerDies();
        frame();
    }
    if (c.won)
        game->playerWins();
    if (c.dead)
        game->playerDies();
    if (c.backpack)
        game->collectBackpack();
    if (c.burst != NoBurst)
        game->burstAt(c.burst);

    testing::internal::CaptureStdout();
    frame();
    const GameSnapshot after = game->snapshot();
    EXPECT_EQ(after.gameOver, c.overAfter);
    EXPECT_EQ(after.musicOn, c.musicKept);
    EXPECT_EQ(game->sounds().timesPlayed(sound::WinMusic), c.winMusic);
    EXPECT_EQ(after.ghostFreezeRunning, c.freezeRunning);
    // A burst is taken by the frame: its emitter now, and none more in the next one.
    const std::size_t bursts = c.burst != NoBurst ? 1 : 0;
    ASSERT_EQ(game->level().particleEmitters.size(), bursts);
    if (bursts > 0) {
        EXPECT_EQ(game->level().particleEmitters[0]->position(), c.burst);
    }
    // The capture is still on, so a second reset timer started by this frame would raise the count
    // above 1.
    frame();
    EXPECT_EQ(game->level().particleEmitters.size(), bursts) << "the burst was left pending";
    game->shutdownTimers();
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
        // The earlier death has already stopped the music; a win now ends nothing more.
        FrameCase{.what = "already_over", .won = true, .dead = true, .overBefore = true, .overAfter = true,
                  .musicKept = false},
        FrameCase{.what = "backpack_freezes_the_ghosts", .backpack = true, .freezeRunning = true},
        FrameCase{.what = "pending_burst_is_taken", .burst = Burst}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.what); });

using GameFrameTest = GameTest;

// The backpack still counts as collected in the second and third frames; the running flag is what
// keeps them from adding timers.
TEST_F(GameFrameTest, OneFreezeTimerWhateverTheFrameRate)
{
    initSmall();
    const std::size_t before = game->timerCount();
    game->collectBackpack();
    frame();
    frame();
    frame();
    EXPECT_EQ(game->timerCount(), before + 1);
    EXPECT_TRUE(game->snapshot().ghostFreezeRunning);
}

TEST_F(GameFrameTest, TheResetFrameUpdatesNothingElse)
{
    initSmall();
    game->playerDies();
    frame();
    advance(500);
    ASSERT_TRUE(eventually([&] { return game->snapshot().resetRequested; }));
    frame();
    const GameSnapshot after = game->snapshot();
    EXPECT_FALSE(after.gameOver);
    EXPECT_FALSE(after.resetRequested);
    EXPECT_FALSE(after.playerDead);

    const std::vector<GameObject*>& objects = game->level().objects;
    const auto stone = std::find_if(objects.begin(), objects.end(),
                                    [](const GameObject* o) { return o->dynamicActor && o->dynamicActor->name() == "stone"; });
    ASSERT_NE(stone, objects.end());
    // Identity is what the matrix holds until update writes the actor's pose into it, which the
    // next frame does.
    EXPECT_EQ((*stone)->model->modelMatrix, mat4(1.0f)) << "a new object was updated in the reset frame";
    frame();
    EXPECT_EQ(vec3((*stone)->model->modelMatrix[3]), (*stone)->dynamicActor->getGlobalPose().position);
}

// A burst becomes an emitter of the level, run every frame; the pool is ordered by distance
// from the camera's eye (blending draws far to near), wherever the eye has gone.
TEST_F(GameFrameTest, ABurstIsEmittedAndOrderedFromTheCamerasEye)
{
    initSmall();
    const struct {
        const char* what;
        vec3 eye;
        // By the second case two emitters feed the pool: 94 from the first, now in its second
        // frame, plus 95 new ones make 189. The cases share one game, so their order matters.
        int liveAfter; // the earlier emitter runs on, into the same pool
    } cases[] = {{"first burst", vec3(20.0f, 1.0f, 0.0f), 95}, {"second burst, the eye moved", vec3(0.0f), 94 + 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        camera.setPosition(c.eye);
        game->burstAt(Burst);
        frame();
        const Level& level = game->level();
        ASSERT_FALSE(level.particleEmitters.empty());
        const ParticleEmitter& burst = *level.particleEmitters.back();
        EXPECT_EQ(&burst, level.ownedParticleEmitters.back().get());
        EXPECT_EQ(burst.position(), Burst);
        EXPECT_EQ(burst.count(), c.liveAfter);
        const Particle& farthest = game->particles().particles()[0];
        const vec3 fromEye = farthest.position - c.eye;
        // cameraDistance is squared. A particle at Burst is 19² + 1² + 2² = 366 from the first eye
        // and 1² + 2² = 5 from the second, so a distance kept from the old eye would show.
        EXPECT_FLOAT_EQ(farthest.cameraDistance, glm::dot(fromEye, fromEye));
    }
}

} // namespace
