#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "game/Player.h"
#include "game/Sound.h"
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
    timers.joinGame(oldGame);
    spawnQueue.clear();

    ghostsSpawned = 0;
    ghostTeleportArmed = false;
    if (player)
        player->reset();
    // This frame is drawn after the reset, from the camera that input placed at the old game's
    // player; it must show the new game instead.
    if (camera && !camera->freeCamera && player && player->controller)
        camera->setPosition(vec3(player->controller->getPosition()));

    for (GameObject* object : level.objects)
        object->releaseActor();
    for (GameObject* object : level.treeBoxes)
        object->releaseActor();
    if (level.groundPlane) {
        level.groundPlane->release();
        level.groundPlane = nullptr;
    }
    level.objects.clear();
    level.particleEmitters.clear();
    level.treeBoxes.clear();
    level = Level();
    // Hand the old level's pages back before the new one is built, so a long session of
    // games keeps a steady footprint instead of a high-water mark.
    malloc_trim(0);

    ++generation_;
    stopToken_ = core::StopToken();
    loadLevel();
    backgroundMusic = playBackgroundMusic(soundEngine.get());
    startSurvivalTimer();
}
