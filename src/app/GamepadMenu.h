// A pad in a menu: the D-pad or the left stick moves (once on the push, then again and again
// while held, like a held key), the choose and back buttons act once per press. Fed the pad's
// reading once a frame while a menu is open; a pure function of the readings and frame times.
#pragma once

#include "app/GamepadSettings.h"
#include "app/GamepadState.h"
#include "app/MenuCommand.h"

#include <optional>
#include <vector>

// A held direction repeats after this long, then at this interval.
inline constexpr float PadMenuRepeatDelay = 0.4f;
inline constexpr float PadMenuRepeatInterval = 0.1f;

class PadMenuReader {
public:
    explicit PadMenuReader(const GamepadSettings& settings) : settings_(settings) {}
    // The commands this frame's reading gives, in order: a move first, then choose, then back.
    std::vector<MenuCommand> next(const PadState& pad, float frameSeconds);
    // A menu opened anew: what is held now is not pressed again (Start held while it opens,
    // the choose button that opened a submenu).
    void reset(const PadState& pad);

private:
    std::optional<MenuCommand> directionOf(const PadState& pad) const;

    GamepadSettings settings_;
    std::optional<MenuCommand> held_;
    float heldSeconds_ = 0.0f;
    float nextRepeat_ = 0.0f;
    bool chooseHeld_ = false;
    bool backHeld_ = false;
};
