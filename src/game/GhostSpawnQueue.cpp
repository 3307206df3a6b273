/*
 * Every method holds the mutex for its whole body, so pushes and takes from different threads
 * never interleave.
 */
#include "game/GhostSpawnQueue.h"

void GhostSpawnQueue::push(const GhostSpawnRequest& request)
{
    std::lock_guard lock(mutex_);
    pending_.push_back(request);
}

std::vector<GhostSpawnRequest> GhostSpawnQueue::takeAll()
{
    std::lock_guard lock(mutex_);
    std::vector<GhostSpawnRequest> out;
    // The swap empties the queue without copying requests under the lock.
    out.swap(pending_);
    return out;
}

std::size_t GhostSpawnQueue::size() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void GhostSpawnQueue::clear()
{
    std::lock_guard lock(mutex_);
    pending_.clear();
}
