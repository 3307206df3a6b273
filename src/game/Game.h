// The one game in progress: its shaders, level objects, player, sound, countdown lengths and
// the flags the timer threads share with the main thread. Members are defined in the folder
// that owns the behaviour: game/ (rules, timers, ghosts, reset), scene/ (level, objects),
// render/ (shaders, drawing, bloom).
#pragma once

#include "audio/SoundEngine.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "game/GhostSpawnQueue.h"
#include "game/TimerThreads.h"
#include "physics/Geometry.h"

#include <atomic>
#include <memory>
#include <vector>

// GL names as plain numbers: this header must not pull in GL, since it is included before
// GLEW in places. The same declaration as GL's own, so the two agree.
using GLuint = unsigned int;

class Shader;
class Camera;
class Player;
class GameObject;
class ParticleEmitter;
class ParticleRenderer;
class PhysicsDebugOverlay;
enum class BloomQuality;
class Model;
class SharedTexture;
namespace physics {
class World;
class Actor;
}
namespace audio {
class SoundEngine;
class Sound;
}

// Everything one level build creates. A reset drops the old level only after its actors are
// released; no timer thread ever holds pointers into it. Models go last: objects point at them.
struct Level {
    std::vector<std::unique_ptr<Model>> ownedModels;
    std::vector<std::unique_ptr<GameObject>> ownedObjects;
    std::vector<std::unique_ptr<ParticleEmitter>> ownedParticleEmitters;
    std::vector<GameObject*> ghosts; // built by loadLevel, handed to the spawn hand-over one by one
    std::size_t ghostsAdded = 0;     // how many of them are in the world; the next one is next in line
    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level();
    Level(Level&&) noexcept;
    Level& operator=(Level&&) noexcept;
};

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    std::shared_ptr<Shader> textureShader;
    std::shared_ptr<Shader> pbrShader;
    std::shared_ptr<Shader> compositeShader;
    std::shared_ptr<Shader> textureBloomShader;
    std::shared_ptr<Shader> blurShader;
    std::shared_ptr<Shader> particleShader;
    std::shared_ptr<Shader> textShader;
    std::shared_ptr<Shader> instancingShader;

    // Our physics layer has one object for what the engine calls physics and scene.
    physics::World* scene = nullptr;
    physics::Actor* groundPlane = nullptr;
    std::unique_ptr<Player> player;
    Camera* camera = nullptr;
    physics::Material defaultMaterial{};
    physics::Geometry treeGeometry = physics::Geometry::box(vec3(0.0f));
    std::vector<GameObject*> objects;
    std::vector<ParticleEmitter*> particleEmitters;
    std::vector<GameObject*> treeBoxes;
    std::unique_ptr<audio::SoundEngine> soundEngine;
    std::shared_ptr<audio::Sound> backgroundMusic;

    // Stop request of the current game's timers; Game::reset and Escape stop it, and every
    // new game gets a fresh token. Timers copy it when they start.
    core::StopToken stopToken;
    // Stopped only at shutdown: ends the timers that ignore the game's stop request.
    core::StopToken shutdownToken;
    std::atomic<bool> gameOver{false};
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> showTitle{true};
    int survivalSeconds = 180;
    std::atomic<int> elapsedSeconds{0};
    int ghostSpawnInterval = 10;
    int ghostTeleportInterval = 10;
    int ghostFreezeSeconds = 20;
    float levelSize = 70.0f;
    int treeCount = 600;
    int stoneCount = 60;
    GLuint quadVao = 0;
    // The night starts in mist; the fog programs are told so when they are built.
    bool fogActive = true;
    bool showHud = true;
    bool cullingEnabled = false;

    // Not part of the original set: what makes timers testable and shutdown clean.
    core::GameClock* clock = nullptr;     // set by the entry point (or a test) before init
    std::unique_ptr<core::GameClock> ownedClock; // real time, when nobody set a clock
    TimerThreads timers;                  // every timer thread, joined at shutdown
    GhostSpawnQueue spawnQueue;           // ghosts decided on the spawn thread, added by update
    Level level;                          // owner of the current level's objects and models
    bool renderingEnabled = true;         // false in headless tests: no shaders, no GPU upload
    bool physicsDebugDraw = false;        // F9 overlay of every collision shape
    std::shared_ptr<PhysicsDebugOverlay> physicsDebugOverlay; // made on the first F9 frame
    std::shared_ptr<ParticleRenderer> particleRenderer;       // made by the first draw
    // The old level's textures, held by a reset until the new level's draw has taken them:
    // the new level names the same maps, and uploading them again stalled that frame.
    std::vector<std::shared_ptr<const SharedTexture>> texturesOverReset;
    bool particleDrawingWarm = false; // the particle program has drawn once (see ParticleRenderer::warmUp)
    std::uint64_t generation = 0;         // counts games; stale spawn requests are dropped

    // Set by the entry point before init: the player's music and effects loudness.
    audio::Volumes soundVolumes;
    float brightness = 1.0f;          // a factor on the composite's exposure; 1.0 as designed
    // At a reduced render scale the entry point draws the HUD on the window after the
    // composite, at full size; draw() then leaves it out of the scene.
    bool hudOverComposite = false;
    void init(bool freeCamera);
    void update(float deltaTime);
    void draw();
    void destroy();
    void reset();
    void stopTimers();
    // Stops every timer, game or not, and waits for all of them: first thing at shutdown.
    void shutdownTimers();
    // Paused, the game's clock stands (and with it every timer) and its sounds hold; the frame
    // loop leaves physics, input and the update alone and the HUD says so.
    void setPaused(bool paused);
    bool isPaused() const { return clock && clock->isPaused(); }
    void toggleHud();
    void toggleCulling();
    void toggleFog();
    void togglePhysicsDebug();

    void loadShaders(bool freeCamera);
    void loadLevel();
    // Makes the object's actor at position and files the object. For a "ghost", the speed comes
    // from ghostSpeedFraction (drawn on the spawn thread), or from this thread's rand() when
    // it is negative.
    void addObject(GameObject* object, vec3 position, const physics::Geometry& geometry, const char* name,
                   bool dynamic, double ghostSpeedFraction = -1.0);
    bool blurBloom(GLuint brightColorTexture, const GLuint pingpongFramebuffers[2], const GLuint pingpongTextures[2],
                   BloomQuality quality);
    void drawComposite(GLuint sceneColorTexture, GLuint bloomTexture);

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
    // Starts a timer thread the clock knows of, so fixed-step runs wait for it (GameClock::settle).
    void runTimer(std::uint64_t game, std::function<void()> body);
    void addSpawnedGhosts();
    void ensureClock();
};
