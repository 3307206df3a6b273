/*
 * Each thread steps its own state from 1, so threads draw the same sequence independently, without
 * a lock.
 */
#include "core/Random.h"

#include <cstdint>

namespace core {

namespace {
thread_local std::uint32_t randState = 1;
}

int rand()
{
    // From state 1: 214013 + 2531011 = 2745024, and 2745024 >> 16 gives 41.
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

double randFraction() { return rand() / static_cast<double>(RandMax); }

void resetRand() { randState = 1; }

} // namespace core
