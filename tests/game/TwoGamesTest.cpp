// Everything one game changes belongs to that game: the same command script played by one game
// alone and by two games at once, each on a thread of its own, gives the same trace frame by
// frame. A value still shared between games (a count, a flag, a random sequence, a particle
// pool, a contact handler) would make the two runs part.
#include "core/GameClock.h"
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/TraceLine.h"
#include "physics/Actor.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

constexpr int Frames = 3600;
constexpr double FrameSeconds = 1.0 / 60.0;

// Short enough that one script holds every spawn, a win, a death and both resets.
GameRules scriptRules()
{
    GameRules rules;
    rules.survivalSeconds = 36;
    rules.ghostSpawnInterval = 2; // 17 ghosts, the last at 34 s
    rules.ghostTeleportInterval = 3;
    rules.ghostFreezeSeconds = 5;
    return rules;
}

// The first object of the level with that actor name, as the player's capsule would touch it.
void touch(Game& game, const std::string& name)
{
    for (const GameObject* object : game.level().objects) {
        physics::Actor* actor = object->staticActor ? object->staticActor : object->dynamicActor;
        if (actor && actor->name() == name) {
            game.contacts().onShapeHit(physics::ControllerShapeHit{actor, vec3(0.0f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f), 0.0f});
            return;
        }
    }
    if (game.level().groundPlane && game.level().groundPlane->name() == name)
        game.contacts().onShapeHit(
            physics::ControllerShapeHit{game.level().groundPlane, vec3(0.0f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f), 0.0f});
}

// What happens at which frame, besides the walk: look, jump, a burst, the items, two ghost
// hits, and a fall after the first game's win and reset. Lives enough for the chasing ghosts'
// own hits, so the first game lasts until every ghost is out and the countdown is won.
void scriptedEvents(Game& game, Camera& camera, int frame, PlayerCommand& command)
{
    command.forward = frame % 400 < 250;
    command.sprint = frame % 400 > 150 && frame % 400 < 250;
    command.left = frame % 900 > 700;
    command.jump = frame % 300 == 100;
    if (frame % 50 == 0)
        camera.processMouse(37.0f, frame % 100 == 0 ? 3.0f : -3.0f);
    switch (frame) {
    case 1: game.setLives(40); break;
    case 150: game.burstAt(vec3(2.0f, 0.0f, -3.0f)); break;
    case 200: touch(game, "grail"); break;
    case 400: touch(game, "backpack"); break;
    case 600:
    case 900: touch(game, "ghost"); break;
    case 1000: touch(game, "stone"); break;
    case 2700: touch(game, "pxground"); break;
    default: break;
    }
}

// The line without the process's memory figure, which two games in one process share. (A plain
// search: a regular expression per line was most of this test's time under the sanitizers.)
std::string withoutMemory(std::string line)
{
    const std::string key = ",\"rssKb\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return line;
    const std::size_t end = line.find_first_not_of("0123456789", at + key.size());
    line.erase(at, (end == std::string::npos ? line.size() : end) - at);
    return line;
}

// One whole game on the calling thread; its trace without the process's memory figure.
std::vector<std::string> playScript()
{
    core::GameClock clock;
    clock.useFixedStep(FrameSeconds);
    physics::World world;
    Camera camera(45.0, 1280.0 / 768.0, 0.1, 1000.0, false);
    Game game(GameSetup{.world = world, .clock = clock, .camera = camera, .rules = scriptRules()});
    game.start();
    std::vector<std::string> trace;
    trace.reserve(Frames);
    for (int frame = 0; frame < Frames; ++frame) {
        PlayerCommand command;
        scriptedEvents(game, camera, frame, command);
        game.step(command, static_cast<float>(FrameSeconds), 1);
        trace.push_back(withoutMemory(traceLine(frame, clock.nowSeconds(), game, camera)));
        clock.advanceFrame();
    }
    return trace;
}

// The first frame where two traces part, or -1.
long firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(TwoGames, OneScriptGivesOneTraceAloneAndSideBySide)
{
    ASSERT_EQ(chdir(MURK_SOURCE_DIR "/tests/game/fixtures"), 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::vector<std::string> alone = playScript();
    // The script does reach what it is meant to: every spawn, both hits, the win, the fall and
    // two resets.
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(Frames));
    EXPECT_NE(alone[2150].find("\"ghostsSpawned\":17"), std::string::npos) << alone[2150];
    EXPECT_NE(alone[2170].find("\"playerWon\":true"), std::string::npos) << alone[2170];
    EXPECT_NE(alone[Frames - 1].find("\"game\":2"), std::string::npos) << alone[Frames - 1];

    std::vector<std::string> first, second;
    std::thread a([&] { first = playScript(); });
    std::thread b([&] { second = playScript(); });
    a.join();
    b.join();
    const long firstApart = firstDifference(alone, first);
    const long secondApart = firstDifference(alone, second);
    EXPECT_EQ(firstApart, -1) << "alone:  " << alone[std::max(0L, firstApart)] << "\nbeside: " << first[std::max(0L, firstApart)];
    EXPECT_EQ(secondApart, -1) << "alone:  " << alone[std::max(0L, secondApart)] << "\nbeside: " << second[std::max(0L, secondApart)];
}

} // namespace
