// One game in progress: its rules, level, player and sound, and the timer threads with the
// status they share with the main thread. It knows nothing of drawing: after each update it
// describes what the frame shows (describeFrame), and a renderer, when there is one, draws
// that. Headless tests simply build none.
#pragma once

#include "audio/SoundEngine.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "game/GameRules.h"
#include "game/GameStatus.h"
#include "game/GhostSpawnQueue.h"
#include "game/Level.h"
#include "game/TimerThreads.h"
#include "game/ViewOptions.h"
#include "physics/Geometry.h"
#include "scene/FrameDescription.h"

#include <cstdint>
#include <functional>
#include <memory>

class Camera;
class Player;
class GameObject;
namespace physics {
class World;
}

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Set before init by the entry point (or a test): what the game plays in and with.
    physics::World* scene = nullptr; // steps are the entry point's; the game adds and moves actors
    Camera* camera = nullptr;
    core::GameClock* clock = nullptr; // real time of its own when nobody sets one
    audio::Volumes soundVolumes;      // the player's music and effects loudness
    GameRules rules;

    // Read by the frame loop, the input handlers, the trace and the tests.
    GameStatus status;
    ViewOptions view;
    Level level;
    std::unique_ptr<Player> player;
    std::unique_ptr<audio::SoundEngine> soundEngine;
    std::shared_ptr<audio::Sound> backgroundMusic;
    TimerThreads timers;        // every timer thread, joined at shutdown
    GhostSpawnQueue spawnQueue; // ghosts decided on the spawn thread, added by update

    // load() then start(): the entry point makes the HUD in between, as its images' failures
    // are reported after the level's and before the game's first timer line.
    void init();
    // The sound engine, the level and the player.
    void load();
    // The title and survival timers and the music: the game begins.
    void start();
    void update(float deltaTime);
    // What this frame shows; with F8 also prints how much of the level that is.
    FrameDescription describeFrame() const;
    // Releases the actors and the player's controller while the world exists; joins timers.
    void destroy();
    void reset();
    void stopTimers();
    // Stops every timer, game or not, and waits for all of them: first thing at shutdown.
    void shutdownTimers();
    // Paused, the game's clock stands (and with it every timer) and its sounds hold; the frame
    // loop leaves physics, input and the update alone and the HUD says so.
    void setPaused(bool paused);
    bool isPaused() const { return clock && clock->isPaused(); }
    void toggleHud() { view.showHud = !view.showHud; }
    void toggleCulling() { view.cullingEnabled = !view.cullingEnabled; }
    void toggleFog() { view.fogActive = !view.fogActive; }
    void togglePhysicsDebug() { view.physicsDebugDraw = !view.physicsDebugDraw; }

    // The current game's number; timers and spawn requests of older ones are ignored.
    std::uint64_t generation() const { return generation_; }
    // The current game's stop request, as the timers copy it.
    const core::StopToken& stopToken() const { return stopToken_; }

    // Makes the object's actor at position and files the object in the level. For a "ghost",
    // the speed comes from ghostSpeedFraction (drawn on the spawn thread), or from this
    // thread's rand() when it is negative.
    void addObject(GameObject* object, vec3 position, const physics::Geometry& geometry, const char* name,
                   bool dynamic, double ghostSpeedFraction = -1.0);
    // The material of every object that brings none of its own.
    static constexpr physics::Material DefaultMaterial{0.5f, 0.5f, 0.5f};

    // Timer bodies, each run on its own registered thread. Each copies what it needs (the
    // game's stop token, its start time, its duration) when it starts, on the main thread.
    void startTitleTimer();
    void startSurvivalTimer();
    void startResetTimer();
    void startInvincibilityTimer();
    void startGhostFreezeTimer();
    void startGhostSpawnTimer(std::size_t ghostCount);
    void startGhostTeleportTimer();

private:
    void loadLevel();
    // Starts a timer thread the clock knows of, so fixed-step runs wait for it (GameClock::settle).
    void runTimer(std::uint64_t game, std::function<void()> body);
    // A timer that waits durationMs of game time from now and then runs expired on its thread;
    // stopped earlier, it prints stoppedLine (when there is one).
    void startCountdown(std::uint64_t game, const core::StopToken& token, double durationMs,
                        std::function<void()> expired, const char* stoppedLine);
    void addSpawnedGhosts();
    void ensureClock();

    std::unique_ptr<core::GameClock> ownedClock_;
    // Stop request of the current game's timers; reset and Escape stop it, and every new game
    // gets a fresh token. Timers copy it when they start.
    core::StopToken stopToken_;
    // Stopped only at shutdown: ends the timers that ignore the game's stop request.
    core::StopToken shutdownToken_;
    std::uint64_t generation_ = 0; // counts games
};
