// What happens when the player's capsule touches something: ghosts cost a life, stones are
// pushed and rumble, the backpack and the grail are collected, the catch plane kills.
// Called by the character controller inside its move, on the main thread. One per game.
#pragma once

#include "physics/CharacterController.h"

class Game;

class UserControllerHitReport : public physics::ControllerHitReport {
public:
    explicit UserControllerHitReport(Game& game) : game_(game) {}

    void onShapeHit(const physics::ControllerShapeHit& hit) override;

private:
    Game& game_;
};
