// What happens when the player's capsule touches something: ghosts cost a life, stones are
// pushed and rumble, the backpack and the grail are collected, the catch plane kills.
// Called by the character controller inside its move, on the main thread.
#pragma once

#include "physics/CharacterController.h"

class Game;

class UserControllerHitReport : public physics::ControllerHitReport {
public:
    // The game whose invincibility timer a ghost hit starts.
    Game* game = nullptr;

    UserControllerHitReport() = default;
    explicit UserControllerHitReport(Game* game) : game(game) {}

    void onShapeHit(const physics::ControllerShapeHit& hit) override;
};

// The handler the player's controller reports to; Game::init points it at the game.
extern UserControllerHitReport userControllerHitReport;
