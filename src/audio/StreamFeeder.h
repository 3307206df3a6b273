// Our one audio thread: it starts streams, refills their buffers and ends them. It sleeps on a
// condition variable between refills (a fraction of the queued audio's length) and not at all
// when nothing streams, and wakes at once when the main thread starts or stops a stream.
#pragma once

#include "audio/AudioDevice.h"
#include "audio/StreamedClip.h"
#include "audio/Voice.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio::detail {

class StreamFeeder {
public:
    // The feeder's thread plays through device's context; device outlives the feeder.
    explicit StreamFeeder(const AudioDevice& device);
    // Ends every stream (their handles read as finished) and joins the thread.
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // Main thread: hands a stream over. The feeder decodes its first buffers and starts it.
    void start(std::shared_ptr<StreamedClip> clip, bool loop, std::shared_ptr<Voice> voice);
    // Main thread: asks the feeder to look at its streams now (a stop was requested).
    void wake();
    // Main thread: holds every stream where it is, or plays them on.
    void setPaused(bool paused);

private:
    struct Request {
        std::shared_ptr<StreamedClip> clip;
        bool loop;
        std::shared_ptr<Voice> voice;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::vector<Request> pending_;
    bool woken_ = false;
    bool quit_ = false;
    bool paused_ = false;
    std::thread thread_; // last, so it starts after everything it uses
};

} // namespace audio::detail
