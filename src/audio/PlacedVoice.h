// What a PlacedSound shares with its engine: one source of its own (never one of the effect
// pool's, so voices and effects cannot take each other's places), and the two reasons it may
// be held: its owner's (a frozen ghost) and the engine's pause. It plays only when neither
// holds it. Main thread only. The engine lets go of the source when it closes, so a handle that
// outlives it does nothing.
#pragma once

#include "audio/AlSource.h"

namespace audio::detail {

struct PlacedVoice {
    AlSource source;
    float volume = 1.0f; // the channel's loudness when it started
    bool heldByOwner = false;
    bool heldByPause = false;

    // Plays or holds the source as the two flags say; a held source keeps its place in the sound.
    void apply();
};

} // namespace audio::detail
