// --benchmark=bare: what the frame pipeline costs with nothing in it. The game gets only the
// two programs and the quad that bloom and composite need; no level, physics or timers.
#pragma once

class Game;

void loadPostProcessOnly(Game& game);
