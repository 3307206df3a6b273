#include "game/Game.h"

#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/GameGlobals.h"
#include "game/GameObject.h"
#include "game/GhostFreeze.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "game/Sound.h"
#include "game/UserControllerHitReport.h"
#include "physics/CharacterController.h"
#include "physics/World.h"
#include "render/Hud.h"

Game::Game() = default;

// Timers first: they use the game's flags and clock until the moment they are joined.
Game::~Game()
{
    shutdownTimers();
    if (userControllerHitReport.game == this)
        userControllerHitReport.game = nullptr;
}

void Game::ensureClock()
{
    if (clock)
        return;
    ownedClock = std::make_unique<core::GameClock>();
    clock = ownedClock.get();
}

void Game::init(bool freeCamera)
{
    ensureClock();
    // Shaders first: a broken one ends the process on the spot, before an audio device and
    // its mixer thread exist to be left open.
    if (renderingEnabled)
        loadShaders(freeCamera);
    soundEngine = audio::SoundEngine::create();
    soundEngine->setVolumes(soundVolumes);
    preloadSounds(soundEngine.get());
    defaultMaterial = physics::Material{0.5f, 0.5f, 0.5f};
    treeGeometry = physics::Geometry::box(vec3(0.5f, 5.0f, 0.5f));
    userControllerHitReport.game = this;
    loadLevel();
    player = std::make_unique<Player>(*scene, soundEngine.get());
    if (renderingEnabled) {
        initText(textShader);
        initHearts(textShader);
    }
    startTitleTimer();
    startSurvivalTimer();
    backgroundMusic = playBackgroundMusic(soundEngine.get());
}

void Game::update(float deltaTime)
{
    timers.reapFinished();
    if (soundEngine)
        soundEngine->update();

    if (resetRequested) {
        gameOver = false;
        resetRequested = false;
        reset();
        return;
    }

    // A win and a death in the same game end it once, with the win music.
    if (!gameOver && (playerWon || playerDead)) {
        stopAndDrop(backgroundMusic);
        if (playerWon)
            playWinMusic(soundEngine.get());
        gameOver = true;
        startResetTimer();
    }

    addSpawnedGhosts();

    ghostCountSnapshot = ghostsSpawned.load();
    ghostFreezeSnapshot = ghostFreezeRunning.load();

    // The freeze flag goes up here, before the timer thread exists, so the next frame cannot
    // start a second freeze.
    if (ghostFreezeDue(backpackCollected, ghostFreezeSnapshot)) {
        ghostFreezeRunning = true;
        startGhostFreezeTimer();
    }

    const dvec3 playerPosition = player && player->controller ? player->controller->getPosition() : dvec3(0.0);
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->update(deltaTime, playerPosition);

    if (burstPosition != NoBurst) {
        level.ownedParticleEmitters.push_back(std::make_unique<ParticleEmitter>(burstPosition));
        particleEmitters.push_back(level.ownedParticleEmitters.back().get());
        burstPosition = NoBurst;
    }
    const vec3 eye = camera != nullptr ? camera->getPosition() : vec3(0.0f);
    for (ParticleEmitter* particles : particleEmitters)
        particles->update(deltaTime, eye);
}

// The ghosts come in the level's order, counted here as they enter the world: a ghost that
// could not be added is simply next in line again, for a request already queued behind it as
// much as for the timer's next one, and none is ever added twice.
void Game::addSpawnedGhosts()
{
    for (const GhostSpawnRequest& request : spawnQueue.takeAll()) {
        if (request.game != generation || level.ghostsAdded >= level.ghosts.size())
            continue;
        try {
            addObject(level.ghosts[level.ghostsAdded], vec3(request.x, -1.0f, request.z),
                      physics::Geometry::box(vec3(0.5f, 0.6f, 0.5f)), "ghost", true, request.speedFraction);
            ++level.ghostsAdded;
        } catch (const std::exception&) {
            // The timer counted it when it asked; uncounting lets it ask again.
            core::printLine("No ghost created due to occupied position collision");
            ghostsSpawned -= 1;
        }
    }
}

void Game::stopTimers()
{
    stopToken.requestStop();
    if (clock)
        clock->interrupt();
}

void Game::shutdownTimers()
{
    stopToken.requestStop();
    shutdownToken.requestStop();
    if (clock)
        clock->interrupt();
    timers.joinAll();
}

void Game::setPaused(bool paused)
{
    ensureClock();
    if (paused)
        clock->pause();
    else
        clock->resume();
    if (soundEngine)
        soundEngine->setPaused(paused);
}

void Game::toggleHud() { showHud = !showHud; }
void Game::toggleCulling() { cullingEnabled = !cullingEnabled; }
void Game::togglePhysicsDebug() { physicsDebugDraw = !physicsDebugDraw; }
