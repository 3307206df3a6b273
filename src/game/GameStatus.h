// Where a game stands, shared between the main thread and the timer threads: each flag has
// one writer and is read by the others, so each is atomic on its own.
#pragma once

#include <atomic>

struct GameStatus {
    std::atomic<bool> gameOver{false};
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> showTitle{true};
    std::atomic<int> elapsedSeconds{0};
};
