// --record and --replay: a played game as a file a player can attach to a bug report.
// The file is an input script (ScriptedInput.h) with every frame's length added:
//   <frame> dt <seconds>     the frame time that frame ran with
//   <frame> down|up <KEY>    as in --input, as the player pressed them
//   <frame> mouse <dx> <dy>  the cursor's moves, to the full precision of a double
//   <frame> focus in|out     the window's focus; iconifying is recorded as losing it
// A replay feeds the events through the same callbacks at the same frames and runs every
// frame with its recorded time, so the game, its timers and its physics do the same again.
#pragma once

#include "app/ScriptedInput.h"

#include <cstdio>
#include <string>
#include <vector>

class InputRecorder {
public:
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    // Why the file could not be opened, or "".
    const std::string& openError() const { return openError_; }
    // Flushes and closes the file; the reason a byte of it could not be written, or "".
    std::string close();

    // Called before each frame's events, with the frame time that frame runs with.
    void beginFrame(long frame, double frameSeconds);
    void key(int key, int action);
    void cursor(double x, double y);
    void focus(bool focused);

private:
    std::FILE* file_ = nullptr;
    std::string openError_;
    long frame_ = 0;
    bool cursorKnown_ = false;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
};

struct Recording {
    std::vector<ScriptedEvent> events;
    std::vector<double> frameSeconds; // one per frame, in order
    std::string error;               // first bad line, if any
};

Recording parseRecording(const std::string& text);

// The script name of a GLFW key, or empty for keys the game has no use for.
std::string keyScriptName(int key);
