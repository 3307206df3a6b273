// The top of a recording: the values a replay must share with the recorded run to play the
// same game. The frame times and events fix everything else; these decide what the same keys
// and mouse moves do (bindings, free camera, sensitivity, inverted look) and how fast the
// timers run against the frames (time scale, fixed step), and what the pad's sticks and
// buttons do. Window size, picture, sound and vsync change nothing a replay plays, so they stay
// the replaying player's own.
//   recording 3              the first line: a recording that holds these values (2: one made
//                            before pads played, without the gamepad values; it still plays)
//   time-scale <K>           --time-scale
//   fixed-dt <S>|off         --fixed-dt
//   freeCamera true|false    the settings' keys, as the settings file spells them
//   sensitivity <degrees per pixel>
//   invert_y true|false
//   <action> <KEY>           one line for each binding: forward W, jump SPACE, ...
//   gamepad.<key> <value>    each key of the settings' [gamepad], as the file spells it:
//                            gamepad.deadzone 0.15, gamepad.sprint left_bumper,left_thumb, ...
#pragma once

#include "app/GamepadSettings.h"
#include "app/Settings.h"

#include <optional>
#include <string>
#include <vector>

struct RunOptions;

struct RecordingHeader {
    double timeScale = 1.0;
    std::optional<double> fixedDt;
    bool freeCamera = false;
    float sensitivity = 0.1f;
    bool invertY = false;
    KeyBindings keys = DefaultKeys;
    std::optional<GamepadSettings> gamepad; // none in a recording of version 2
};

// The values this run plays by.
RecordingHeader recordingHeaderOf(const RunOptions& options, const Settings& settings);

// The header as the lines a recording starts with, each ending in a newline.
std::string recordingHeaderLines(const RecordingHeader& header);

// Reads a header one line at a time, each value once.
class RecordingHeaderReader {
public:
    // Takes one line's words (the first is no frame number); the reason they are not a header
    // line of their own, or "".
    std::string read(const std::vector<std::string>& words);
    bool started() const { return started_; }
    // The first value the header read so far lacks, or "".
    std::string missing() const;
    const RecordingHeader& header() const { return header_; }

private:
    RecordingHeader header_;
    bool started_ = false;
    int version_ = 0;
    std::vector<std::string> seen_;
};

// Puts the recorded values in place of this run's own. Returns those that differed, as
// "time-scale 40 (not 1), jump J (not SPACE)", or "" when every one matched.
std::string takeRecordedValues(const RecordingHeader& recorded, RunOptions& options, Settings& settings);
