/*
 * Keeps the last two pad readings and compares them to find presses and releases, so nextReading
 * must run once a frame, before either is asked for.
 */
#include "app/PadInput.h"

void PadInput::scriptButton(int button, bool down)
{
    if (button >= 0 && button < PadButtonCount)
        scripted_.buttons[static_cast<std::size_t>(button)] = down;
    // Set even for a button out of range.
    scriptedUsed_ = true;
}

void PadInput::scriptAxis(int axis, float value)
{
    if (axis >= 0 && axis < PadAxisCount)
        scripted_.axes[static_cast<std::size_t>(axis)] = value;
    scriptedUsed_ = true;
}

const PadState& PadInput::nextReading(const std::optional<PadState>& device)
{
    // Must come first, or both readings would be the same and no press would show.
    before_ = now_;
    if (!settings_.enabled)
        now_ = PadState{};
    else if (scriptedUsed_)
        now_ = scripted_;
    else
        now_ = device.value_or(PadState{});
    return now_;
}

bool PadInput::pressed(PadAction action) const
{
    return anyHeld(now_, settings_.buttons[action]) && !anyHeld(before_, settings_.buttons[action]);
}

bool PadInput::released(PadAction action) const
{
    return !anyHeld(now_, settings_.buttons[action]) && anyHeld(before_, settings_.buttons[action]);
}
