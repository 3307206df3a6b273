// One game in progress: its state, rules, level, player, sound, random sequence and the timer
// threads that share its state. Everything one game changes lives here, so two games can run
// side by side in one process. It knows nothing of drawing: after each update it describes
// what the frame shows (describeFrame), and a renderer, when there is one, draws that.
#pragma once

#include "audio/SoundEngine.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "core/Random.h"
#include "game/GameRules.h"
#include "game/GameState.h"
#include "game/GhostCaptions.h"
#include "game/GhostSpawnQueue.h"
#include "game/Level.h"
#include "game/ParticlePool.h"
#include "game/PlayerCommand.h"
#include "game/Sound.h"
#include "game/TimerThreads.h"
#include "game/UserControllerHitReport.h"
#include "game/ViewOptions.h"
#include "physics/Geometry.h"
#include "scene/FrameDescription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Camera;
class Player;
class GameObject;
namespace physics {
class World;
}

// What a game plays in and with. The world, the clock and the camera are the caller's and
// must outlive the game.
struct GameSetup {
    physics::World& world;   // the game adds, moves and releases actors; step() steps it
    core::GameClock& clock;  // every timer waits on it
    Camera& camera;          // the player's eye: moved by the player's commands, read by the view
    audio::Volumes soundVolumes{}; // the player's music and effects loudness
    audio::Hrtf hrtf = audio::Hrtf::Auto; // headphone mixing, as the player asked for it
    bool captions = false;                // text lines for the ghosts' sounds on the HUD
    ViewOptions view{};
    GameRules rules{};
};

// Where a game stands, as plain values: what the trace, the tests and the benchmark read.
struct GameSnapshot {
    int lives = 0;
    bool playerDead = false;
    bool playerWon = false;
    bool invincible = false;
    bool backpackCollected = false;
    bool ghostFreezeRunning = false;
    bool ghostTeleportArmed = false;
    bool gameOver = false;
    bool resetRequested = false;
    bool showTitle = false;
    bool paused = false;
    bool crouched = false;
    bool musicOn = false;          // the background music is held: from a game's start to its end
    int elapsedSeconds = 0;
    int ghostsSpawned = 0;
    std::size_t ghostsInLevel = 0; // built with the level, spawned or not
    std::uint64_t game = 0;        // counts games: 0 for the first, one more for every reset
    std::optional<dvec3> player;   // the capsule's centre; none once it is released
};

// One object of the level as the trace shows it.
struct ObjectSnapshot {
    std::string name;
    vec3 position{0.0f};
    float speed = 0.0f; // ghosts only
};

// The stages of one step, for whoever times them.
enum class StepStage { PlayerMoved, PhysicsStepped, Updated };

class Game {
public:
    // Loads the game: the sound engine, the level (whose ghost spawn and teleport timers start
    // with it) and the player. The game begins with start().
    explicit Game(const GameSetup& setup);
    // Stops every timer and waits for them, then lets go of the level's actors and the
    // player's capsule while the world still exists.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The title and survival timers and the music: the game begins. The entry point makes the
    // HUD before this, as its images' failures are reported after the level's and before the
    // game's first timer line.
    void start();

    // One frame of the simulation in its one order: the player's command moves the camera and
    // the capsule (whose touches the contact handler decides), the world takes physicsSteps
    // steps of 1/60 s, then the game updates. mark, when given, hears the end of each stage.
    void step(const PlayerCommand& command, float deltaTime, int physicsSteps,
              const std::function<void(StepStage)>& mark = {});
    // The update alone: what the game does with the frame's time once the world has moved.
    void update(float deltaTime);

    // What this frame shows; with F8 also prints how much of the level that is.
    FrameDescription describeFrame() const;
    GameSnapshot snapshot() const;
    // The level's objects in the world, in their order.
    std::vector<ObjectSnapshot> objectSnapshots() const;

    // Escape: every timer of this game stops.
    void stopTimers();
    // Stops every timer, game or not, and waits for all of them: first thing at shutdown.
    void shutdownTimers();
    // Paused, the game's clock stands (and with it every timer) and its sounds hold; the frame
    // loop leaves physics, input and the update alone and the HUD says so.
    void setPaused(bool paused);
    bool isPaused() const { return clock_.isPaused(); }
    // What the sound device does (its sources, HRTF on or off and why); "" when there is none.
    std::string soundDevice() const { return soundEngine_ ? soundEngine_->describeDevice() : std::string(); }
    // The player's loudness for the sounds started from now on. A music volume that changes
    // starts the music again at it, as a sound's loudness is fixed when it starts.
    void setSoundVolumes(const audio::Volumes& volumes);
    // Text lines for the ghosts' sounds, from the next frame on.
    void setCaptions(bool on) { captionsOn_ = on; }
    // Lets go of the sound device at once (the display is lost and the process ends).
    void closeSound();

    void toggleHud() { view_.showHud = !view_.showHud; }
    void toggleCulling() { view_.cullingEnabled = !view_.cullingEnabled; }
    void toggleFog() { view_.fogActive = !view_.fogActive; }
    void togglePhysicsDebug() { view_.physicsDebugDraw = !view_.physicsDebugDraw; }
    // Crouch or stand up (the crouch key's release).
    void toggleCrouch();
    const ViewOptions& view() const { return view_; }
    const GameRules& rules() const { return rules_; }

    // The current game's number; timers and spawn requests of older ones are ignored.
    std::uint64_t generation() const { return generation_; }
    // The current game's stop request, as its timers copy it.
    const core::StopToken& stopToken() const { return stopToken_; }

    // Commands of the benchmark and the tests, each what the game itself would do.
    void requestReset() { state_.resetRequested = true; }           // as the reset timer does
    void burstAt(vec3 at) { state_.burstPosition = at; }             // as a ghost hit does
    void keepLivesAtLeast(int lives);                               // a measured run never dies
    void setLives(int lives) { state_.lives = lives; }
    void setInvincible(bool on) { state_.invincible = on; }
    void playerDies() { state_.playerDead = true; }                  // as the catch plane does
    void playerWins() { state_.playerWon = true; }                   // as the survival timer does
    void collectBackpack() { state_.backpackCollected = true; }      // as the contact handler does
    void armGhostTeleport() { state_.ghostTeleportArmed = true; }    // as the teleport timer does
    // As the spawn timer does: asks for the next ghost at (x, z), then counts it.
    void requestGhost(float x, float z, double speedFraction)
    {
        spawnQueue_.push(GhostSpawnRequest{generation_, x, z, speedFraction, state_.ghostsSpawned.load()});
        state_.ghostsSpawned += 1;
    }
    // Another teleport timer for this game, as a new level starts one.
    void startGhostTeleportTimer();
    // The handler the player's capsule reports its touches to.
    physics::ControllerHitReport& contacts() { return contacts_; }

    // Read-only views for the trace, the tests and the benchmark.
    const Level& level() const { return level_; }
    const Player* player() const { return player_.get(); }
    Player* player() { return player_.get(); }
    const GameSounds& sounds() const { return sounds_; }
    const ParticlePool& particles() const { return particles_; }
    std::size_t timerCount() const { return timers_.count(); }
    std::size_t pendingSpawns() const { return spawnQueue_.size(); }

    // The ghost a spawn request brings in: its speed fraction and how many ghosts came before.
    struct GhostSpeed {
        double fraction;
        int ghostsBefore;
    };
    // Makes the object's actor at position and files the object in the level. For a "ghost",
    // the speed comes from ghost (decided on the spawn thread), or from the game's sequence
    // and its count so far when there is none.
    void addObject(GameObject* object, vec3 position, const physics::Geometry& geometry, const char* name,
                   bool dynamic, std::optional<GhostSpeed> ghost = std::nullopt);
    // The material of every object that brings none of its own.
    static constexpr physics::Material DefaultMaterial{0.5f, 0.5f, 0.5f};

private:
    friend class UserControllerHitReport;

    void reset();
    void loadLevel();
    void applyCommand(const PlayerCommand& command, float deltaTime);
    void addSpawnedGhosts();
    // The ghosts as the player hears them: their voices and captions, from the camera.
    void hearGhosts(float deltaTime);

    // Timer bodies, each run on its own registered thread. Each copies what it needs (the
    // game's stop token, its start time, its duration) when it starts, on the main thread.
    void startTitleTimer();
    void startSurvivalTimer();
    void startResetTimer();
    void startInvincibilityTimer();
    void startGhostFreezeTimer();
    void startGhostSpawnTimer(std::size_t ghostCount);
    // Starts a timer thread the clock knows of, so fixed-step runs wait for it (GameClock::settle).
    void runTimer(std::uint64_t game, std::function<void()> body);
    // A timer that waits durationMs of game time from now and then runs expired on its thread;
    // stopped earlier, it prints stoppedLine (when there is one).
    void startCountdown(std::uint64_t game, const core::StopToken& token, double durationMs,
                        std::function<void()> expired, const char* stoppedLine);

    physics::World& world_;
    core::GameClock& clock_;
    Camera& camera_;
    GameRules rules_;
    ViewOptions view_;
    GameState state_;
    // The main thread's sequence: every level, every burst and every ghost hit draw from it,
    // from the first game on.
    core::Random random_;
    // Lives as long as the game, not a level: a new burst ends the old particles.
    ParticlePool particles_;
    std::unique_ptr<audio::SoundEngine> soundEngine_;
    GameSounds sounds_;
    std::shared_ptr<audio::Sound> backgroundMusic_;
    bool captionsOn_ = false;
    GhostCaptions captions_;
    audio::Volumes volumes_;
    UserControllerHitReport contacts_{*this};
    Level level_;
    std::unique_ptr<Player> player_;
    GhostSpawnQueue spawnQueue_; // ghosts decided on the spawn thread, added by update
    // Stop request of the current game's timers; reset and Escape stop it, and every new game
    // gets a fresh token. Timers copy it when they start.
    core::StopToken stopToken_;
    // Stopped only at shutdown: ends the timers that ignore the game's stop request.
    core::StopToken shutdownToken_;
    std::uint64_t generation_ = 0;
    // Last: every timer thread is joined first thing in the destructor, before anything it
    // may touch goes.
    TimerThreads timers_;
};
