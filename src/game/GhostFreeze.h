// When a ghost freeze starts and how it ends. The two flags are written by the freeze timer
// while Game::update reads them on the main thread, so the order of the two stores matters.
#pragma once

// Game::update starts a freeze when the backpack has been collected and no freeze runs.
inline bool ghostFreezeDue(bool backpackCollected, bool ghostFreezeRunning)
{
    return backpackCollected && !ghostFreezeRunning;
}

// The backpack goes first: an update between the two stores then still sees the freeze
// running, never a collected backpack without a freeze, which would start a second one.
template <class Flag>
void endGhostFreeze(Flag& backpackCollected, Flag& ghostFreezeRunning)
{
    backpackCollected = false;
    ghostFreezeRunning = false;
}
