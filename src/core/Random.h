// The game's random generator: state = state * 214013 + 2531011 (mod 2^32), results
// (state >> 16) & 0x7FFF. A sequence is an object, never seeded: it starts at 1. A game holds
// the one its main thread draws from (the level, the particles, a ghost hit), which goes on
// across levels; every ghost spawn timer makes its own, so each game's ghosts come at the same
// places with the same speeds.
#pragma once

#include <cstdint>

namespace core {

inline constexpr int RandMax = 32767;

class Random {
public:
    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // next() / 32767.0, the fraction the game draws its scales and speeds from.
    double fraction() { return next() / static_cast<double>(RandMax); }

private:
    std::uint32_t state_ = 1;
};

} // namespace core
