// What the frame loop's clock costs per frame: nothing in real-time play, and in fixed-step
// runs (replays, --fixed-dt, the benchmark mode) the handshake that waits for due timers,
// with a game's worth of timers asleep and one ticking every second like the countdown.
#include "core/GameClock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

class SleepingTimers {
public:
    SleepingTimers(core::GameClock& clock, int count) : clock_(clock)
    {
        for (int i = 0; i < count; ++i) {
            clock_.timerStarting();
            threads_.emplace_back([this, i] {
                if (i == 0)
                    clock_.waitUntil(0.0, 1e12, token_, [](double) {});
                else
                    clock_.waitUntil(0.0, 1e12, token_);
                clock_.timerEnded();
            });
        }
        clock_.settle();
    }
    ~SleepingTimers()
    {
        token_.requestStop();
        clock_.interrupt();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    core::GameClock& clock_;
    core::StopToken token_;
    std::vector<std::thread> threads_;
};

void BM_FrameClockRealTime(benchmark::State& state)
{
    core::GameClock clock;
    SleepingTimers timers(clock, 5);
    for (auto _ : state)
        clock.advanceFrame();
}
BENCHMARK(BM_FrameClockRealTime);

void BM_FrameClockFixedStepHandshake(benchmark::State& state)
{
    core::GameClock clock;
    clock.useFixedStep(1.0 / 60.0);
    SleepingTimers timers(clock, 5);
    for (auto _ : state)
        clock.advanceFrame();
}
BENCHMARK(BM_FrameClockFixedStepHandshake);

} // namespace
