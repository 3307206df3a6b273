// --trace: one JSON object per frame, written after Game::update, so tests and maintainers
// can see exactly what a replayed run did.
#pragma once

#include <cstdio>
#include <string>

class Game;
class Camera;

// The JSON line for one frame (no trailing newline).
std::string traceLine(long frame, double gameTimeSeconds, const Game& game, const Camera& camera);

class TraceWriter {
public:
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    void write(const std::string& line);

private:
    std::FILE* file_ = nullptr;
};
