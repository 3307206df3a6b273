#include "GameFixture.h"

#include "app/Player.h"
#include "audio/SoundEngine.h"
#include "game/GameGlobals.h"
#include "game/Sound.h"
#include "game/UserControllerHitReport.h"
#include "physics/Actor.h"

#include <array>

namespace {

constexpr vec3 Start{3.0f, -1.0f, 4.0f};
constexpr vec3 Corner{-100.0f, -1.0f, -100.0f};

const std::array<const char*, 7> Effects = {sound::StoneRolling, sound::GhostHit1, sound::GhostHit2, sound::GhostHit3,
                                            sound::CollectItem,  sound::WinMusic,  sound::BackgroundMusic};

struct ContactCase {
    const char* what;
    const char* touched;
    int lives;
    bool invincible;
    bool dead;
    // what follows
    const char* sound; // null: none
    int livesAfter;
    std::vector<std::string> lines;
    bool invincibleAfter;
    bool deadAfter;
    bool backpackAfter;
    vec3 actorAfter;
    vec3 burstAfter;
};

// The handler against real actors, a real sound engine (null device) and the game's timers.
class ContactTest : public GameTest, public testing::WithParamInterface<ContactCase> {
protected:
    ContactTest()
    {
        game.soundEngine = audio::SoundEngine::create();
        soundEngineRef = game.soundEngine.get();
    }
    ~ContactTest() override { soundEngineRef = nullptr; }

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

    UserControllerHitReport handler{&game};
};

TEST_P(ContactTest, DecidesWhatTheTouchCosts)
{
    const ContactCase& c = GetParam();
    lives = c.lives;
    invincible = c.invincible;
    playerDead = c.dead;
    physics::Actor* actor = makeActor(c.touched, Start);

    testing::internal::CaptureStdout();
    handler.onShapeHit(physics::ControllerShapeHit{actor, Start, vec3(0, 1, 0), vec3(0.0f), 0.0f});
    EXPECT_EQ(lives, c.livesAfter);
    EXPECT_EQ(invincible, c.invincibleAfter);
    EXPECT_EQ(playerDead, c.deadAfter);
    EXPECT_EQ(backpackCollected, c.backpackAfter);
    EXPECT_EQ(burstPosition, c.burstAfter);
    EXPECT_EQ(actor->getGlobalPose().position, c.actorAfter);
    for (const char* file : Effects)
        EXPECT_EQ(timesPlayed(file), c.sound && std::string(c.sound) == file ? 1 : 0) << file;
    game.shutdownTimers(); // the invincibility timer has printed its line once it has ended
    EXPECT_EQ(capturedMessages(), c.lines);
}

const std::vector<std::string> None;

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactTest,
    testing::Values(
        ContactCase{"ghost_with_three_lives", "ghost", 3, false, false, sound::GhostHit1, 2,
                    {"Lifes left: 2", "\nInvincible for 3 seconds"}, true, false, false, Corner, {3.0f, 0.0f, 4.0f}},
        ContactCase{"ghost_with_four_lives_after_the_grail", "ghost", 4, false, false, sound::GhostHit1, 3,
                    {"Lifes left: 3", "\nInvincible for 3 seconds"}, true, false, false, Corner, {3.0f, 0.0f, 4.0f}},
        ContactCase{"ghost_with_two_lives", "ghost", 2, false, false, sound::GhostHit2, 1,
                    {"Lifes left: 1", "\nInvincible for 3 seconds"}, true, false, false, Corner, {3.0f, 0.0f, 4.0f}},
        ContactCase{"ghost_takes_the_last_life", "ghost", 1, false, false, sound::GhostHit3, 0,
                    {"Lifes left: 0", "You are dead!"}, false, true, false, Start, NoBurst},
        ContactCase{"ghost_while_invincible", "ghost", 2, true, false, nullptr, 2, None, true, false, false, Start, NoBurst},
        ContactCase{"ghost_after_death", "ghost", 0, false, true, nullptr, 0, None, false, true, false, Start, NoBurst},
        ContactCase{"backpack", "backpack", 3, false, false, sound::CollectItem, 3, {"Collected backpack"}, false, false,
                    true, {-300.0f, -8.0f, 300.0f}, NoBurst},
        ContactCase{"grail_adds_a_life_without_limit", "grail", 3, false, false, sound::CollectItem, 4,
                    {"Collected grail"}, false, false, false, {-310.0f, -8.0f, 300.0f}, NoBurst},
        ContactCase{"falling_onto_the_catch_plane", "pxground", 3, false, false, sound::GhostHit3, 3,
                    {"\nYou fell into death.. so you are dead... that means you lost"}, false, true, false, Start, NoBurst},
        ContactCase{"falling_after_a_ghost_death", "pxground", 0, false, true, nullptr, 0, None, false, true, false,
                    Start, NoBurst},
        ContactCase{"stone", "stone", 3, false, false, sound::StoneRolling, 3, None, false, false, false, Start, NoBurst},
        ContactCase{"large_stone", "stone2", 3, false, false, sound::StoneRolling, 3, None, false, false, false, Start,
                    NoBurst},
        ContactCase{"ground_is_nothing", "ground", 3, false, false, nullptr, 3, None, false, false, false, Start, NoBurst},
        ContactCase{"tree_box_is_nothing", "treeBBox", 3, false, false, nullptr, 3, None, false, false, false, Start,
                    NoBurst}),
    [](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.what); });

using ContactTimingTest = ContactTest;

TEST_F(ContactTimingTest, InvincibilityLastsThreeSecondsOfGameTime)
{
    physics::Actor* ghost = makeActor("ghost", Start);
    const physics::ControllerShapeHit touch{ghost, Start, vec3(0, 1, 0), vec3(0.0f), 0.0f};
    handler.onShapeHit(touch);
    ASSERT_EQ(lives, 2);
    advance(2999);
    handler.onShapeHit(touch);
    EXPECT_EQ(lives, 2);
    advance(1);
    ASSERT_TRUE(eventually([] { return !invincible; }));
    handler.onShapeHit(touch);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(timesPlayed(sound::GhostHit2), 1);
}

TEST_F(ContactTimingTest, WalkingIntoStonesPushesThemButRumblesOnce)
{
    physics::Actor* stone = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), Start}, physics::Geometry::sphere(0.5f),
                                                physics::Material{}, 0.5f, "stone");
    physics::Actor* other = world.createDynamic(physics::Transform{quat(1, 0, 0, 0), -Start}, physics::Geometry::sphere(1.0f),
                                                physics::Material{}, 0.5f, "stone2");
    stone->setGravityEnabled(false);
    other->setGravityEnabled(false);
    pushVector = vec3(10.0f, 0.0f, 0.0f);
    handler.onShapeHit(physics::ControllerShapeHit{stone, Start, vec3(-1, 0, 0), vec3(1, 0, 0), 1.0f});
    handler.onShapeHit(physics::ControllerShapeHit{other, -Start, vec3(-1, 0, 0), vec3(1, 0, 0), 1.0f});
    world.step(1.0f / 60.0f);
    EXPECT_GT(stone->linearVelocity().x, 0.1f);
    EXPECT_GT(other->linearVelocity().x, 0.0f);
    EXPECT_NEAR(stone->linearVelocity().z, 0.0f, 1e-5f);
    // The first rumble (three seconds long) still plays.
    EXPECT_EQ(timesPlayed(sound::StoneRolling), 1);
}

} // namespace
