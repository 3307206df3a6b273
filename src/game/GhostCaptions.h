// Short lines for players who cannot hear the ghosts: one when a ghost rises, one when a ghost
// comes close (with the quarter it is heard in, from the voices' own geometry). A line shows
// for a few seconds and fades; only the newest few stay, and a line already showing is
// refreshed rather than repeated.
#pragma once

#include "audio/PlacedSound.h"
#include "core/Math.h"
#include "scene/HudState.h"

#include <cstddef>
#include <string>
#include <vector>

class GhostCaptions {
public:
    static constexpr std::size_t MaxLines = 3;
    static constexpr float LineSeconds = 4.0f;
    static constexpr float FadeSeconds = 1.5f; // the last part of a line's time
    // A ghost is close inside this distance, and no longer close once it is past the second.
    static constexpr float CloseDistance = 6.0f;
    static constexpr float FarAgainDistance = 9.0f;

    // ghosts: the risen ghosts in rising order. Frozen ghosts are silent, so they are not
    // announced as close either.
    void update(float deltaTime, const audio::Listener& listener, const std::vector<vec3>& ghosts, bool frozen);
    void clear();
    // Oldest first, as the HUD stacks them.
    std::vector<HudNotice> notices() const;

private:
    struct Line {
        std::string text;
        float age = 0.0f;
    };
    void say(std::string text);

    std::vector<Line> lines_;
    std::vector<bool> close_; // per risen ghost
};
