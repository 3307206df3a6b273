/*
 * Feeds hand-made controller hits to the game's contact handler and checks what each one costs or
 * earns the player. A table row sets lives, invincibility and death, makes an actor whose name
 * tells the handler what was touched, and compares the lines printed, the snapshot, the actor's
 * place and the sounds with what the row expects. One more frame then shows whether a particle
 * burst appeared. Two further tests cover what a single touch cannot show: how long invincibility
 * lasts, and how stones are pushed while their sound still plays.
 */
#include "GameFixture.h"

#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "game/Sound.h"
#include "physics/Actor.h"

#include <array>
#include <map>

namespace {

constexpr vec3 Start{3.0f, -1.0f, 4.0f};
// Where a ghost is put after it has cost a life, far from the place of the touch.
constexpr vec3 Corner{-100.0f, -1.0f, -100.0f};

// Only sounds listed here are counted, so one missing from the list could play without failing a
// row.
const std::array<const char*, 7> Effects = {sound::StoneRolling, sound::GhostHit1, sound::GhostHit2, sound::GhostHit3,
                                            sound::CollectItem,  sound::WinMusic,  sound::BackgroundMusic};

// A row names what it changes; the defaults are "nothing happened".
struct ContactCase {
    // Rows use designated initialisers, which must follow the order of these fields.
    const char* what;
    const char* touched;
    int lives;
    bool invincible = false;
    bool dead = false;
    // what follows
    const char* sound = nullptr;
    // Has no default, so a row has to state it even when the lives do not change.
    int livesAfter;
    std::vector<std::string> lines = {};
    bool invincibleAfter = false;
    bool deadAfter = false;
    bool backpackAfter = false;
    vec3 actorAfter = Start;
    vec3 burstAfter = NoBurst;
};

// The game's handler against real actors, a real sound engine (null device) and the game's timers.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.what; }

class ContactTest : public GameTest, public testing::WithParamInterface<ContactCase> {
protected:
    ContactTest() { initSmall(); }

    // The name selects the body: static for the two grounds and the tree box, kinematic for the
    // ghost, dynamic for the rest. Gravity is off for those that could fall, so a change of place
    // comes from the handler.
    physics::Actor* makeActor(const std::string& name, vec3 at)
    {
        const physics::Transform pose{quat(1, 0, 0, 0), at};
        if (name == "pxground" || name == "ground" || name == "treeBBox")
            return world.createStatic(pose, physics::Geometry::box(vec3(1.0f)), physics::Material{}, name);
        physics::Actor* actor = world.createDynamic(pose, physics::Geometry::box(vec3(0.5f)), physics::Material{}, 0.5f, name);
        if (name == "ghost")
            actor->setKinematic(true);
        actor->setGravityEnabled(false);
        return actor;
    }

    // Calls the handler directly, so the actor need not be near the player. The default direction
    // and length describe a touch without a push.
    void touch(physics::Actor* actor, vec3 at, vec3 normal = vec3(0, 1, 0), vec3 direction = vec3(0.0f),
               float length = 0.0f)
    {
        game->contacts().onShapeHit(physics::ControllerShapeHit{actor, at, normal, direction, length});
    }

    // The game started its music before any touch: only what a touch adds counts.
    std::map<std::string, int> timesPlayed() const
    {
        std::map<std::string, int> played;
        for (const char* file : Effects)
            played[file] = game->sounds().timesPlayed(file);
        return played;
    }
};

TEST_P(ContactTest, DecidesWhatTheTouchCosts)
{
    const ContactCase& c = GetParam();
    game->setLives(c.lives);
    game->setInvincible(c.invincible);
    if (c.dead)
        game->playerDies();
    physics::Actor* actor = makeActor(c.touched, Start);
    // Taken after the setup, since playerDies may have effects of its own that must not be charged
    // to the touch. Capturing starts later for the same reason.
    const std::map<std::string, int> playedBefore = timesPlayed();

    // Every line, the invincibility timer's too, is printed by the time the touch is handled.
    testing::internal::CaptureStdout();
    touch(actor, Start);
    EXPECT_EQ(capturedMessages(), c.lines);
    const GameSnapshot after = game->snapshot();
    EXPECT_EQ(after.lives, c.livesAfter);
    EXPECT_EQ(after.invincible, c.invincibleAfter);
    EXPECT_EQ(after.playerDead, c.deadAfter);
    EXPECT_EQ(after.backpackCollected, c.backpackAfter);
    // No world step has run since the touch, so a new position can only be the handler's doing.
    EXPECT_EQ(actor->getGlobalPose().position, c.actorAfter);
    const std::map<std::string, int> played = timesPlayed();
    for (const char* file : Effects)
        EXPECT_EQ(played.at(file) - playedBefore.at(file), c.sound && std::string(c.sound) == file ? 1 : 0) << file;

    // The burst is the next frame's emitter, where the ghost was.
    frame();
    const std::vector<ParticleEmitter*>& bursts = game->level().particleEmitters;
    // A ghost touched at height -1 leaves its burst at height 0, one unit higher. The touch that
    // takes the last life leaves none, and the ghost stays where it was.
    if (c.burstAfter == NoBurst) {
        EXPECT_TRUE(bursts.empty());
    } else {
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->position(), c.burstAfter);
    }
}

// The ghost's sound follows the lives left: GhostHit1 for 3 or 2, GhostHit2 for 1, GhostHit3 for
// 0. Falling ends the game without taking lives, so 3 stays 3. A player already dead gets no
// second message or sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactTest,
    testing::Values(
        ContactCase{.what = "ghost_with_three_lives", .touched = "ghost", .lives = 3, .sound = sound::GhostHit1,
                    .livesAfter = 2, .lines = {"Lifes left: 2", "\nInvincible for 3 seconds"}, .invincibleAfter = true,
                    .actorAfter = Corner, .burstAfter = {3.0f, 0.0f, 4.0f}},
        ContactCase{.what = "ghost_with_four_lives_after_the_grail", .touched = "ghost", .lives = 4,
                    .sound = sound::GhostHit1, .livesAfter = 3,
                    .lines = {"Lifes left: 3", "\nInvincible for 3 seconds"}, .invincibleAfter = true,
                    .actorAfter = Corner, .burstAfter = {3.0f, 0.0f, 4.0f}},
        ContactCase{.what = "ghost_with_two_lives", .touched = "ghost", .lives = 2, .sound = sound::GhostHit2,
                    .livesAfter = 1, .lines = {"Lifes left: 1", "\nInvincible for 3 seconds"}, .invincibleAfter = true,
                    .actorAfter = Corner, .burstAfter = {3.0f, 0.0f, 4.0f}},
        ContactCase{.what = "ghost_takes_the_last_life", .touched = "ghost", .lives = 1, .sound = sound::GhostHit3,
                    .livesAfter = 0, .lines = {"Lifes left: 0", "You are dead!"}, .deadAfter = true},
        ContactCase{.what = "ghost_while_invincible", .touched = "ghost", .lives = 2, .invincible = true,
                    .livesAfter = 2, .invincibleAfter = true},
        ContactCase{.what = "ghost_after_death", .touched = "ghost", .lives = 0, .dead = true, .livesAfter = 0,
                    .deadAfter = true},
        ContactCase{.what = "backpack", .touched = "backpack", .lives = 3, .sound = sound::CollectItem, .livesAfter = 3,
                    .lines = {"Collected backpack"}, .backpackAfter = true, .actorAfter = {-300.0f, -8.0f, 300.0f}},
        ContactCase{.what = "grail_adds_a_life_without_limit", .touched = "grail", .lives = 3,
                    .sound = sound::CollectItem, .livesAfter = 4, .lines = {"Collected grail"},
                    .actorAfter = {-310.0f, -8.0f, 300.0f}},
        ContactCase{.what = "falling_onto_the_catch_plane", .touched = "pxground", .lives = 3,
                    .sound = sound::GhostHit3, .livesAfter = 3,
                    .lines = {"\nYou fell into death.. so you are dead... that means you lost"}, .deadAfter = true},
        ContactCase{.what = "falling_after_a_ghost_death", .touched = "pxground", .lives = 0, .dead = true,
                    .livesAfter = 0, .deadAfter = true},
        ContactCase{.what = "stone", .touched = "stone", .lives = 3, .sound = sound::StoneRolling, .livesAfter = 3},
        ContactCase{.what = "large_stone", .touched = "stone2", .lives = 3, .sound = sound::StoneRolling,
                    .livesAfter = 3},
        ContactCase{.what = "ground_is_nothing", .touched = "ground", .lives = 3, .livesAfter = 3},
        ContactCase{.what = "tree_box_is_nothing", .touched = "treeBBox", .lives = 3, .livesAfter = 3}),
    [](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.what); });

using ContactTimingTest = ContactTest;

// Uses the parameterised fixture without a parameter, so GetParam must not be called here.
TEST_F(ContactTimingTest, InvincibilityLastsThreeSecondsOfGameTime)
{
    physics::Actor* ghost = makeActor("ghost", Start);
    touch(ghost, Start);
    ASSERT_EQ(game->snapshot().lives, 2);
    // One millisecond short of three seconds, the touch must still cost nothing; the next
    // millisecond ends the protection, and lives go from 2 to 1.
    advance(2999);
    touch(ghost, Start);
    EXPECT_EQ(game->snapshot().lives, 2);
    advance(1);
    ASSERT_TRUE(eventually([&] { return !game->snapshot().invincible; }));
    touch(ghost, Start);
    EXPECT_EQ(game->snapshot().lives, 1);
    EXPECT_EQ(game->sounds().timesPlayed(sound::GhostHit2), 1);
}

TEST_F(ContactTimingTest, WalkingIntoStonesPushesThemButRumblesOnce)
{
    // Above the level, clear of its ground and trees: only the push moves them.
    const vec3 at = Start + vec3(0.0f, 10.0f, 0.0f);
    // On the opposite side of the origin from the first stone, so the two cannot knock into each
    // other.
    const vec3 otherAt = vec3(-Start.x, 10.0f, -Start.z);
    physics::Actor* stone = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), at}, physics::Geometry::sphere(0.5f),
                                                physics::Material{}, 0.5f, "stone");
    physics::Actor* other = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), otherAt},
                                                physics::Geometry::sphere(1.0f), physics::Material{}, 0.5f, "stone2");
    stone->setGravityEnabled(false);
    other->setGravityEnabled(false);
    game->player()->pushVector = vec3(10.0f, 0.0f, 0.0f);
    touch(stone, at, vec3(-1, 0, 0), vec3(1, 0, 0), 1.0f);
    touch(other, otherAt, vec3(-1, 0, 0), vec3(1, 0, 0), 1.0f);
    // The push shows up as velocity once the world has stepped.
    world.step(1.0f / 60.0f);
    EXPECT_GT(stone->linearVelocity().x, 0.1f);
    EXPECT_GT(other->linearVelocity().x, 0.0f);
    // The push points along x, so no sideways speed may appear.
    EXPECT_NEAR(stone->linearVelocity().z, 0.0f, 1e-5f);
    // The first rumble (three seconds long) still plays.
    EXPECT_EQ(game->sounds().timesPlayed(sound::StoneRolling), 1);
}

} // namespace
