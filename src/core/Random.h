// The game's own random generator. Every thread has its own state, starting at 1 and never
// seeded, so the first level after start-up is the same on every run and every new thread
// (a ghost spawn timer, say) starts the sequence afresh.
#pragma once

namespace core {

inline constexpr int RandMax = 32767;

// state = state * 214013 + 2531011 (mod 2^32); returns (state >> 16) & 0x7FFF.
int rand();

// rand() / 32767.0, the fraction the game draws its scales and speeds from.
double randFraction();

// Puts this thread's generator back to its start state (tests only).
void resetRand();

} // namespace core
