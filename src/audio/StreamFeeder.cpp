/*
 * Runs one audio thread whose run() loop holds the MusicStream objects as locals. Callers only
 * queue a request or set a flag under mutex_, then notify. Each pass takes the queue, then
 * creates, services and drops streams with the lock released, so decoding doesn't hold up a
 * caller.
 */
#include "audio/StreamFeeder.h"

#include "audio/MusicStream.h"

#include <algorithm>
#include <chrono>

namespace audio::detail {

StreamFeeder::StreamFeeder(const AudioDevice& device)
    : thread_([this, &device] {
          device.useOnThisThread();
          run();
          device.leaveThisThread();
      })
{
}

StreamFeeder::~StreamFeeder()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeUp_.notify_one();
    thread_.join();
}

void StreamFeeder::start(std::shared_ptr<StreamedClip> clip, bool loop, std::shared_ptr<Voice> voice)
{
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(Request{std::move(clip), loop, std::move(voice)});
    }
    wakeUp_.notify_one();
}

void StreamFeeder::wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeUp_.notify_one();
}

void StreamFeeder::setPaused(bool paused)
{
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
        woken_ = true;
    }
    wakeUp_.notify_one();
}

void StreamFeeder::run()
{
    std::vector<std::unique_ptr<MusicStream>> streams;
    std::vector<Request> requests;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        requests.swap(pending_);
        // Cleared under the same lock that takes the requests: a wake during the pass below stays
        // set, and the next wait returns at once.
        woken_ = false;
        const bool paused = paused_;
        lock.unlock();

        for (Request& request : requests)
            streams.push_back(std::make_unique<MusicStream>(std::move(request.clip), request.loop,
                                                            std::move(request.voice)));
        // The next swap puts this vector into pending_, so it must be empty or spent requests
        // would come back.
        requests.clear();
        std::erase_if(streams, [paused](const std::unique_ptr<MusicStream>& stream) { return !stream->service(paused); });

        // Refill well before the queue runs dry: a quarter of the shortest queue's length.
        double sleepSeconds = 1.0;
        // With 2 s and 0.8 s queued, the sleep is 0.2 s; it is never longer than 1 s.
        for (const auto& stream : streams)
            sleepSeconds = std::min(sleepSeconds, stream->queuedSeconds() / 4.0);

        lock.lock();
        const auto ready = [this] { return quit_ || woken_ || !pending_.empty(); };
        if (streams.empty())
            wakeUp_.wait(lock, ready);
        else
            wakeUp_.wait_for(lock, std::chrono::duration<double>(sleepSeconds), ready);
    }
    // Requests that arrived too late to start end here, on this thread, like the streams.
    requests.swap(pending_);
    lock.unlock();
    // These never got a MusicStream, so their voices are marked finished directly.
    for (Request& request : requests)
        request.voice->finished.store(true);
    streams.clear();
}

} // namespace audio::detail
