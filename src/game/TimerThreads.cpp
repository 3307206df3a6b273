/*
 * Each countdown gets a thread and a shared done flag, filed with its game number in a list
 * guarded by the mutex. The join methods differ only in the test they pass to joinWhere, which
 * takes matching entries out under the lock and then joins them.
 */
#include "game/TimerThreads.h"

#include <algorithm>

TimerThreads::~TimerThreads() { joinAll(); }

void TimerThreads::start(std::uint64_t game, std::function<void()> body)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), done] {
        body();
        done->store(true);
    });
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{game, std::move(done), std::move(thread)});
}

// Joining happens outside the lock: a body that is still finishing must never wait on us.
template <class Pick>
void TimerThreads::joinWhere(Pick pick)
{
    std::vector<Entry> picked;
    {
        std::lock_guard lock(mutex_);
        // Entries that stay keep their order in front. The picked ones are moved out before the
        // erase, because destroying a thread that is still joinable ends the program.
        auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return !pick(e); });
        std::move(split, entries_.end(), std::back_inserter(picked));
        entries_.erase(split, entries_.end());
    }
    for (Entry& e : picked)
        e.thread.join();
}

void TimerThreads::reapFinished()
{
    joinWhere([](const Entry& e) { return e.done->load(); });
}

void TimerThreads::joinGame(std::uint64_t game)
{
    joinWhere([game](const Entry& e) { return e.game == game; });
}

void TimerThreads::joinAll()
{
    joinWhere([](const Entry&) { return true; });
}

std::size_t TimerThreads::count() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}
