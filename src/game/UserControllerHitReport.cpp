#include "game/UserControllerHitReport.h"

#include "core/Log.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Player.h"
#include "game/Sound.h"
#include "physics/Actor.h"

#include <string>

UserControllerHitReport userControllerHitReport;

namespace {

// Where a hit ghost goes to start its chase again: always the same corner outside the level,
// chosen without drawing random numbers so that hits never shift the next level's layout.
constexpr vec3 GhostCorner{-100.0f, -1.0f, -100.0f};
constexpr vec3 BackpackGone{-300.0f, -8.0f, 300.0f};
constexpr vec3 GrailGone{-310.0f, -8.0f, 300.0f};

physics::Transform placedAt(vec3 position) { return physics::Transform{quat(1, 0, 0, 0), position}; }

} // namespace

void UserControllerHitReport::onShapeHit(const physics::ControllerShapeHit& hit)
{
    physics::Actor* actor = hit.actor;
    if (!actor)
        return;
    const std::string& name = actor->name();

    if (name == "stone" || name == "stone2") {
        playStoneRolling(soundEngineRef);
        if (actor->isDynamic())
            actor->addForce(pushVector, true);
    } else if (name == "ghost" && lives > 0 && !invincible) {
        const int before = lives;
        playGhostHit(soundEngineRef, before);
        lives = before - 1;
        core::printLine("Lifes left: " + std::to_string(before - 1));
        if (before - 1 == 0) {
            playerDead = true;
            core::printLine("You are dead!");
        } else {
            invincible = true;
            if (game)
                game->startInvincibilityTimer();
            const vec3 at = actor->getGlobalPose().position;
            burstPosition = vec3(at.x, 0.0f, at.z);
            // A teleport, not a kinematic target: this frame's chase step would overwrite a target
            // before any physics step reached it, and the ghost would stay on the player.
            if (actor->isDynamic())
                actor->setGlobalPose(placedAt(GhostCorner), true);
        }
    } else if (name == "backpack") {
        core::printLine("Collected backpack");
        playCollectItem(soundEngineRef);
        actor->setGlobalPose(placedAt(BackpackGone), false);
        backpackCollected = true;
    } else if (name == "grail") {
        core::printLine("Collected grail");
        playCollectItem(soundEngineRef);
        actor->setGlobalPose(placedAt(GrailGone), false);
        lives += 1;
    } else if (name == "pxground" && !playerDead) {
        playFall(soundEngineRef);
        core::printBlankThenLine("You fell into death.. so you are dead... that means you lost");
        playerDead = true;
    }
}
