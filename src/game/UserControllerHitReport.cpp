#include "game/UserControllerHitReport.h"

#include "core/Log.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/Sound.h"
#include "physics/Actor.h"

#include <string>

namespace {

// Where a hit ghost goes to start its chase again: always the same corner outside the level.
// Two numbers are drawn from the game's sequence for it all the same (a random corner would
// use them), so every later level of a game with hits is built from where the sequence has
// moved on to.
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
    GameState& state = game_.state_;
    GameSounds& sounds = game_.sounds_;

    if (name == "stone" || name == "stone2") {
        sounds.playStoneRolling();
        if (actor->isDynamic() && game_.player_)
            actor->addForce(game_.player_->pushVector, true);
    } else if (name == "ghost" && state.lives > 0 && !state.invincible) {
        const int before = state.lives;
        sounds.playGhostHit(before);
        state.lives = before - 1;
        core::printLine("Lifes left: " + std::to_string(before - 1));
        if (before - 1 == 0) {
            state.playerDead = true;
            core::printLine("You are dead!");
        } else {
            state.invincible = true;
            game_.startInvincibilityTimer();
            const vec3 at = actor->getGlobalPose().position;
            state.burstPosition = vec3(at.x, 0.0f, at.z);
            game_.random_.next();
            game_.random_.next();
            // A teleport, not a kinematic target: this frame's chase step would overwrite a target
            // before any physics step reached it, and the ghost would stay on the player.
            if (actor->isDynamic())
                actor->setGlobalPose(placedAt(GhostCorner), true);
        }
    } else if (name == "backpack") {
        core::printLine("Collected backpack");
        sounds.playCollectItem();
        actor->setGlobalPose(placedAt(BackpackGone), false);
        state.backpackCollected = true;
    } else if (name == "grail") {
        core::printLine("Collected grail");
        sounds.playCollectItem();
        actor->setGlobalPose(placedAt(GrailGone), false);
        state.lives += 1;
    } else if (name == "pxground" && !state.playerDead) {
        sounds.playFall();
        core::printBlankThenLine("You fell into death.. so you are dead... that means you lost");
        state.playerDead = true;
    }
}
