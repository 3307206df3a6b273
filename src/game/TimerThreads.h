// Every countdown runs on a thread of its own. This keeps them all, so that a reset can wait
// for the old game's timers to end before it builds the new one, and shutdown can wait for
// every timer before it destroys what they use.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TimerThreads {
public:
    // Timers that outlive a game (the invincibility countdown) belong to no game.
    static constexpr std::uint64_t NoGame = ~std::uint64_t{0};

    TimerThreads() = default;
    ~TimerThreads();
    TimerThreads(const TimerThreads&) = delete;
    TimerThreads& operator=(const TimerThreads&) = delete;

    // Runs body on a new thread, filed under the game that started it. A thread that cannot
    // be created throws std::system_error, which nobody catches: the game cannot run without.
    void start(std::uint64_t game, std::function<void()> body);

    // Joins the threads whose body has returned; cheap enough for every frame.
    void reapFinished();
    // Waits for every thread of one game. Their stop request must have been made first.
    void joinGame(std::uint64_t game);
    // Waits for every thread. Every stop request must have been made first.
    void joinAll();

    // Threads started and not yet joined, finished or not.
    std::size_t count() const;

private:
    struct Entry {
        std::uint64_t game;
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };
    template <class Pick>
    void joinWhere(Pick pick);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
