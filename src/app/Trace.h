// --trace: one JSON object per frame (game/TraceLine.h), written after the game's update, so
// tests and maintainers can see exactly what a replayed run did.
#pragma once

#include "core/OutputFile.h"
#include "game/TraceLine.h"

#include <string>

// Each line reaches the file whole in one write, so a run killed at any point leaves only
// complete lines. The file is held (core/OutputFile) for the run: a second game naming it is
// refused. The first failure (open, write or close) is kept; later lines are dropped.
class TraceWriter {
public:
    explicit TraceWriter(const std::string& path);
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    // Why the trace is not complete, or "".
    const std::string& error() const { return error_; }
    void write(const std::string& line);
    // Closes the file; returns error() including the close's own.
    const std::string& close();

private:
    core::OutputFile file_;
    std::string error_;
};
