// The wait that follows a fatal start-up message. A player who started the game from a
// terminal gets a chance to read it; scripts, tests and pipes are never held up.
#pragma once

namespace core {

// Waits for Enter when standard input is a terminal; returns at once otherwise.
void waitForKeyIfInteractive();

} // namespace core
