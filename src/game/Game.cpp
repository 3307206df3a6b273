#include "game/Game.h"

#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "game/GameGlobals.h"
#include "game/GameObject.h"
#include "game/GhostFreeze.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "game/Sound.h"
#include "game/UserControllerHitReport.h"
#include "physics/Actor.h"
#include "physics/CharacterController.h"
#include "physics/World.h"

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
    ownedClock_ = std::make_unique<core::GameClock>();
    clock = ownedClock_.get();
}

void Game::init()
{
    load();
    start();
}

void Game::load()
{
    ensureClock();
    soundEngine = audio::SoundEngine::create();
    soundEngine->setVolumes(soundVolumes);
    preloadSounds(soundEngine.get());
    userControllerHitReport.game = this;
    loadLevel();
    player = std::make_unique<Player>(*scene, soundEngine.get());
}

void Game::start()
{
    startTitleTimer();
    startSurvivalTimer();
    backgroundMusic = playBackgroundMusic(soundEngine.get());
}

void Game::update(float deltaTime)
{
    timers.reapFinished();
    if (soundEngine)
        soundEngine->update();

    if (status.resetRequested) {
        status.gameOver = false;
        status.resetRequested = false;
        reset();
        return;
    }

    // A win and a death in the same game end it once, with the win music.
    if (!status.gameOver && (playerWon || playerDead)) {
        stopAndDrop(backgroundMusic);
        if (playerWon)
            playWinMusic(soundEngine.get());
        status.gameOver = true;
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
    for (std::size_t i = 0; i < level.objects.size(); ++i)
        level.objects[i]->update(deltaTime, playerPosition);

    if (burstPosition != NoBurst) {
        level.ownedParticleEmitters.push_back(std::make_unique<ParticleEmitter>(burstPosition));
        level.particleEmitters.push_back(level.ownedParticleEmitters.back().get());
        burstPosition = NoBurst;
    }
    const vec3 eye = camera != nullptr ? camera->getPosition() : vec3(0.0f);
    for (ParticleEmitter* particles : level.particleEmitters)
        particles->update(deltaTime, eye);
}

// The ghosts come in the level's order, counted here as they enter the world: a ghost that
// could not be added is simply next in line again, for a request already queued behind it as
// much as for the timer's next one, and none is ever added twice.
void Game::addSpawnedGhosts()
{
    for (const GhostSpawnRequest& request : spawnQueue.takeAll()) {
        if (request.game != generation_ || level.ghostsAdded >= level.ghosts.size())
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
    stopToken_.requestStop();
    if (clock)
        clock->interrupt();
}

void Game::shutdownTimers()
{
    stopToken_.requestStop();
    shutdownToken_.requestStop();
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

void Game::destroy()
{
    // Timers read the game until they are joined; nothing is released before that.
    shutdownTimers();
    if (level.groundPlane != nullptr) {
        level.groundPlane->release();
        level.groundPlane = nullptr;
    }
    if (player)
        player->release();
    for (ParticleEmitter* particles : level.particleEmitters)
        particles->release();
    // The lists let go of their storage; the level still owns what they pointed to.
    std::vector<GameObject*>().swap(level.treeBoxes);
    std::vector<ParticleEmitter*>().swap(level.particleEmitters);
    std::vector<GameObject*>().swap(level.objects);
    backgroundMusic.reset();
}
