#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "physics/Actor.h"
#include "scene/Model.h"

#include <malloc.h>

// The old game's timers are stopped and waited for before anything is torn down: their stop
// messages come before the new game's first lines, none of them can touch the new game, and
// the old level can be freed because nothing points into it any more.
void Game::reset()
{
    const std::uint64_t oldGame = generation_;
    stopTimers();
    timers_.joinGame(oldGame);
    spawnQueue_.clear();
    sounds_.stopGhostVoices();
    captions_.clear();

    state_.resetForNewGame();
    if (player_)
        player_->reset();
    // This frame is drawn after the reset, from the camera that input placed at the old game's
    // player; it must show the new game instead.
    if (!camera_.freeCamera && player_ && player_->controller)
        camera_.setPosition(vec3(player_->controller->getPosition()));

    for (GameObject* object : level_.objects)
        object->releaseActor();
    for (GameObject* object : level_.treeBoxes)
        object->releaseActor();
    if (level_.groundPlane) {
        level_.groundPlane->release();
        level_.groundPlane = nullptr;
    }
    level_.objects.clear();
    level_.particleEmitters.clear();
    level_.treeBoxes.clear();
    level_ = Level();
    // Hand the old level's pages back before the new one is built, so a long session of
    // games keeps a steady footprint instead of a high-water mark.
    malloc_trim(0);

    ++generation_;
    stopToken_ = core::StopToken();
    loadLevel();
    backgroundMusic_ = sounds_.playBackgroundMusic();
    startSurvivalTimer();
}
