// Running a Game without a window, as the tests and benchmarks do.
#pragma once

class Game;
namespace core {
class GameClock;
}
namespace physics {
class World;
}

// The game steps this world, reads this clock (fixed steps of frameSeconds) and draws nothing;
// the process-wide state an earlier game left behind (random sequence, game globals, sound
// tally, stone sound, push vector) starts afresh, as in a new process.
void startHeadless(Game& game, physics::World& world, core::GameClock& clock, double frameSeconds);

// Joins the game's timers and releases the player's controller while the world still exists.
void stopHeadless(Game& game);
