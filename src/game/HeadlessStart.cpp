#include "game/HeadlessStart.h"

#include "core/GameClock.h"
#include "core/Random.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Player.h"
#include "game/Sound.h"

#include <cstdlib>

void startHeadless(Game& game, physics::World& world, core::GameClock& clock, double frameSeconds)
{
    // Sound still plays through a device, one that makes no noise, unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    clock.useFixedStep(frameSeconds);
    game.scene = &world;
    game.clock = &clock;
    core::resetRand();
    resetGameGlobals();
    resetSoundTally();
    stoneSound.reset();
    pushVector = vec3(0.0f);
}

void stopHeadless(Game& game)
{
    game.shutdownTimers();
    if (game.player)
        game.player->release();
}
