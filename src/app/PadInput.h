// The pad's side of one window's input: the reading each frame (the devices' pad used last, or
// the pad a script or a replay moves, which takes over once it has moved), and what changed
// since the frame before, for the actions that happen on a press or a release.
#pragma once

#include "app/GamepadMapping.h"
#include "app/GamepadSettings.h"
#include "app/GamepadState.h"

#include <optional>

class PadInput {
public:
    explicit PadInput(const GamepadSettings& settings) : settings_(settings) {}

    const GamepadSettings& settings() const { return settings_; }
    void setSettings(const GamepadSettings& settings) { settings_ = settings; }

    // Scripted and replayed pad events; they stand until changed, like a held key.
    void scriptButton(int button, bool down);
    void scriptAxis(int axis, float value);

    // Once a frame: the reading of this frame (from device, unless a script moves the pad),
    // kept as the last one; all at rest while the pad is disabled.
    const PadState& nextReading(const std::optional<PadState>& device);
    const PadState& reading() const { return now_; }
    const PadState& previousReading() const { return before_; }

    // An action's buttons went down, or came up, between the last two readings.
    bool pressed(PadAction action) const;
    bool released(PadAction action) const;

private:
    GamepadSettings settings_;
    PadState scripted_;
    bool scriptedUsed_ = false;
    PadState now_;
    PadState before_;
};
