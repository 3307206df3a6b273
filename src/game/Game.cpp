#include "game/Game.h"

#include "audio/SoundEngine.h"
#include "core/Log.h"
#include "game/Camera.h"
#include "game/GameObject.h"
#include "game/GhostFreeze.h"
#include "game/GhostHearing.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "physics/Actor.h"
#include "physics/CharacterController.h"
#include "physics/World.h"

Game::Game(const GameSetup& setup)
    : world_(setup.world), clock_(setup.clock), camera_(setup.camera), rules_(setup.rules), view_(setup.view),
      soundEngine_(audio::SoundEngine::create({.hrtf = setup.hrtf})), sounds_(soundEngine_.get()),
      captionsOn_(setup.captions), volumes_(setup.soundVolumes)
{
    soundEngine_->setVolumes(setup.soundVolumes);
    sounds_.preload();
    try {
        loadLevel();
        player_ = std::make_unique<Player>(world_, contacts_);
    } catch (...) {
        // The level's timers may already run; they read this game until they are joined.
        shutdownTimers();
        throw;
    }
}

// Timers first: they use the game's state and clock until the moment they are joined. Then
// the actors, while the world they were placed in still exists.
Game::~Game()
{
    shutdownTimers();
    if (level_.groundPlane != nullptr) {
        level_.groundPlane->release();
        level_.groundPlane = nullptr;
    }
    if (player_)
        player_->release();
    backgroundMusic_.reset();
}

void Game::start()
{
    startTitleTimer();
    startSurvivalTimer();
    backgroundMusic_ = sounds_.playBackgroundMusic();
}

void Game::step(const PlayerCommand& command, float deltaTime, int physicsSteps,
                const std::function<void(StepStage)>& mark)
{
    applyCommand(command, deltaTime);
    if (mark)
        mark(StepStage::PlayerMoved);
    for (int steps = physicsSteps; steps > 0; --steps)
        world_.step(1.0f / 60.0f);
    if (mark)
        mark(StepStage::PhysicsStepped);
    update(deltaTime);
    if (mark)
        mark(StepStage::Updated);
}

// The keys move the camera; in game mode the capsule follows the same displacement (on the
// ground plane) after its jump and its fall, and the eye goes where the capsule ends up.
void Game::applyCommand(const PlayerCommand& command, float deltaTime)
{
    Player* player = player_.get();
    const bool crouched = player && player->crouched;
    vec3 displacement(0.0f);
    // A pad's look turns before the walk, as the mouse's events do.
    if (command.turnRate != vec2(0.0f))
        camera_.turn(command.turnRate.x * deltaTime, command.turnRate.y * deltaTime);
    if (command.forward)
        displacement += camera_.move(FORWARD, command.sprint, crouched, deltaTime);
    if (command.backward)
        displacement += camera_.move(BACKWARD, command.sprint, crouched, deltaTime);
    if (command.left)
        displacement += camera_.move(LEFT, command.sprint, crouched, deltaTime);
    if (command.right)
        displacement += camera_.move(RIGHT, command.sprint, crouched, deltaTime);
    const bool keyWalk = command.forward || command.backward || command.left || command.right;
    if (!keyWalk && command.walk != vec2(0.0f))
        displacement += camera_.moveAlong(command.walk, command.sprint, crouched, deltaTime);
    if (command.resetCamera)
        camera_.resetPosition();
    if (command.jump && player)
        player->jump(deltaTime);
    displacement.y = 0.0f;

    if (camera_.freeCamera || !player || !player->controller)
        return;
    player->applyGravity(deltaTime);
    player->move(displacement, deltaTime);
    camera_.setPosition(vec3(player->controller->getPosition()));
}

void Game::toggleCrouch()
{
    if (player_ && player_->controller)
        player_->toggleCrouch();
}

void Game::update(float deltaTime)
{
    timers_.reapFinished();
    soundEngine_->update();

    if (state_.resetRequested) {
        state_.gameOver = false;
        state_.resetRequested = false;
        reset();
        return;
    }

    // A win and a death in the same game end it once, with the win music.
    if (!state_.gameOver && (state_.playerWon || state_.playerDead)) {
        stopAndDrop(backgroundMusic_);
        if (state_.playerWon)
            sounds_.playWinMusic();
        state_.gameOver = true;
        startResetTimer();
    }

    addSpawnedGhosts();

    ObjectFrame objectFrame;
    objectFrame.ghostCount = state_.ghostsSpawned.load();
    objectFrame.ghostsFrozen = state_.ghostFreezeRunning.load();
    objectFrame.ghostTeleportArmed = &state_.ghostTeleportArmed;

    // The freeze flag goes up here, before the timer thread exists, so the next frame cannot
    // start a second freeze.
    if (ghostFreezeDue(state_.backpackCollected, objectFrame.ghostsFrozen)) {
        state_.ghostFreezeRunning = true;
        startGhostFreezeTimer();
    }

    objectFrame.playerPosition = player_ && player_->controller ? player_->controller->getPosition() : dvec3(0.0);
    for (std::size_t i = 0; i < level_.objects.size(); ++i)
        level_.objects[i]->update(deltaTime, objectFrame);

    if (state_.burstPosition != NoBurst) {
        level_.ownedParticleEmitters.push_back(std::make_unique<ParticleEmitter>(state_.burstPosition, particles_));
        level_.particleEmitters.push_back(level_.ownedParticleEmitters.back().get());
        state_.burstPosition = NoBurst;
    }
    const vec3 eye = camera_.getPosition();
    for (ParticleEmitter* particles : level_.particleEmitters)
        particles->update(deltaTime, eye, random_);
    hearGhosts(deltaTime);
}

void Game::hearGhosts(float deltaTime)
{
    std::vector<vec3> ghosts;
    ghosts.reserve(level_.ghostsAdded);
    for (std::size_t i = 0; i < level_.ghostsAdded && i < level_.ghosts.size(); ++i)
        if (const physics::Actor* actor = level_.ghosts[i]->dynamicActor)
            ghosts.push_back(actor->getGlobalPose().position);
    const audio::Listener listener = listenerAt(camera_);
    const bool frozen = state_.ghostFreezeRunning.load();
    sounds_.placeGhostVoices(listener, ghosts, frozen);
    if (captionsOn_)
        captions_.update(deltaTime, listener, ghosts, frozen);
}

// The ghosts come in the level's order, counted here as they enter the world: a ghost that
// could not be added is simply next in line again, for a request already queued behind it as
// much as for the timer's next one, and none is ever added twice.
void Game::addSpawnedGhosts()
{
    for (const GhostSpawnRequest& request : spawnQueue_.takeAll()) {
        if (request.game != generation_ || level_.ghostsAdded >= level_.ghosts.size())
            continue;
        try {
            addObject(level_.ghosts[level_.ghostsAdded], vec3(request.x, -1.0f, request.z),
                      physics::Geometry::box(vec3(0.5f, 0.6f, 0.5f)), "ghost", true,
                      GhostSpeed{request.speedFraction, request.ghostsBefore});
            ++level_.ghostsAdded;
        } catch (const std::exception&) {
            // The timer counted it when it asked; uncounting lets it ask again.
            core::printLine("No ghost created due to occupied position collision");
            state_.ghostsSpawned -= 1;
        }
    }
}

void Game::stopTimers()
{
    stopToken_.requestStop();
    clock_.interrupt();
}

void Game::shutdownTimers()
{
    stopToken_.requestStop();
    shutdownToken_.requestStop();
    clock_.interrupt();
    timers_.joinAll();
}

void Game::setPaused(bool paused)
{
    if (paused)
        clock_.pause();
    else
        clock_.resume();
    soundEngine_->setPaused(paused);
}

void Game::setSoundVolumes(const audio::Volumes& volumes)
{
    soundEngine_->setVolumes(volumes);
    const bool musicChanged = volumes.music != volumes_.music;
    volumes_ = volumes;
    if (musicChanged && backgroundMusic_) {
        stopAndDrop(backgroundMusic_);
        backgroundMusic_ = sounds_.playBackgroundMusic();
    }
}

void Game::closeSound()
{
    backgroundMusic_.reset();
    sounds_ = GameSounds();
    soundEngine_.reset();
}

void Game::keepLivesAtLeast(int lives)
{
    if (state_.lives.load() < lives)
        state_.lives = lives;
}

GameSnapshot Game::snapshot() const
{
    GameSnapshot s;
    s.lives = state_.lives.load();
    s.playerDead = state_.playerDead.load();
    s.playerWon = state_.playerWon.load();
    s.invincible = state_.invincible.load();
    s.backpackCollected = state_.backpackCollected.load();
    s.ghostFreezeRunning = state_.ghostFreezeRunning.load();
    s.ghostTeleportArmed = state_.ghostTeleportArmed.load();
    s.gameOver = state_.gameOver.load();
    s.resetRequested = state_.resetRequested.load();
    s.showTitle = state_.showTitle.load();
    s.paused = isPaused();
    s.crouched = player_ && player_->crouched;
    s.musicOn = backgroundMusic_ != nullptr;
    s.elapsedSeconds = state_.elapsedSeconds.load();
    s.ghostsSpawned = state_.ghostsSpawned.load();
    s.ghostsInLevel = level_.ghosts.size();
    s.game = generation_;
    if (player_ && player_->controller)
        s.player = player_->controller->getPosition();
    return s;
}

std::vector<ObjectSnapshot> Game::objectSnapshots() const
{
    std::vector<ObjectSnapshot> out;
    out.reserve(level_.objects.size());
    for (const GameObject* object : level_.objects) {
        const physics::Actor* actor = object->staticActor ? object->staticActor : object->dynamicActor;
        if (!actor)
            continue;
        out.push_back(ObjectSnapshot{actor->name(), actor->getGlobalPose().position,
                                     actor->name() == "ghost" ? object->speed : 0.0f});
    }
    return out;
}
