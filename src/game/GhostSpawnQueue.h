// The ghost spawn timer decides where and how fast the next ghost comes, on its own thread;
// the main thread adds it to the world at the top of its next frame. This queue is the only
// thing the two share for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct GhostSpawnRequest {
    std::uint64_t game;        // the game the timer belongs to; requests of older games are dropped
    float x;
    float z;
    double speedFraction;      // a fraction drawn on the spawn thread
    int ghostsBefore;          // ghosts spawned before this one: the later ones are faster
};

class GhostSpawnQueue {
public:
    void push(const GhostSpawnRequest& request);
    // Everything pushed so far, in order; the queue is empty afterwards.
    std::vector<GhostSpawnRequest> takeAll();
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<GhostSpawnRequest> pending_;
};
