// --record and --replay: a played game as a file a player can attach to a bug report.
// The file starts with the values a replay must share (RecordingHeader.h), then holds an input
// script (ScriptedInput.h) with every frame's length added, and ends with a line of its own:
//   <frame> dt <seconds>     the frame time that frame ran with
//   <frame> down|up <KEY>    as in --input, as the player pressed them
//   <frame> mouse <dx> <dy>  the cursor's moves, to the full precision of a double
//   <frame> focus in|out     the window's focus; iconifying, and unplugging the pad that
//                            plays, are recorded as losing it
//   <frame> pad down|up <BUTTON>, <frame> pad <AXIS> <value>
//                            the gamepad's reading as the frame took it, where it changed
//   <frames> end             the run ended in order after this many frames
// A replay feeds the events through the same callbacks at the same frames and runs every
// frame with its recorded time, so the game, its timers and its physics do the same again.
// Each line reaches the file whole in one write, as it happens, so a game killed at any point
// leaves every frame it played; the missing end line then tells that the rest is lost.
#pragma once

#include "app/GamepadState.h"
#include "app/RecordingHeader.h"
#include "app/ScriptedInput.h"
#include "core/OutputFile.h"

#include <optional>
#include <string>
#include <vector>

class InputRecorder {
public:
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool isOpen() const { return file_.isOpen(); }
    // Why the file could not be opened, or "".
    const std::string& openError() const { return file_.error(); }
    // Writes the values the run plays by; once, before the first frame.
    void writeHeader(const RecordingHeader& header);
    // Writes the end line and closes the file; the reason a line of it could not be written, or "".
    std::string close();

    // Called before each frame's events, with the frame time that frame runs with.
    void beginFrame(long frame, double frameSeconds);
    void key(int key, int action);
    void cursor(double x, double y);
    void focus(bool focused);
    // The frame's pad reading: a line for each button and axis that changed since the last.
    void pad(const PadState& reading);

private:
    // One write for the line and its newline; after the first failure nothing more is written.
    void writeLine(const std::string& line);

    core::OutputFile file_; // held for the run like the trace: never a FIFO, never two games at once
    std::string error_;
    long frame_ = 0;
    long frames_ = 0; // frame time lines written
    bool cursorKnown_ = false;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
    PadState lastPad_; // at rest, as a replay's scripted pad starts
};

struct Recording {
    std::optional<RecordingHeader> header; // none in a recording made before they were kept
    std::vector<ScriptedEvent> events;
    std::vector<double> frameSeconds; // one per frame, in order
    int cutAtLine = 0;                // without its end line: the first line lost or cut short, else 0
    std::string error;                // first bad line, if any
};

// A last line without its newline was cut short while being written: it is left out, whatever
// its start happens to read as, and the recording counts as cut there.
Recording parseRecording(const std::string& text);

// The script name of a GLFW key, or empty for keys the game has no use for.
std::string keyScriptName(int key);
