// Fixed-step runs are exact: whatever a timer has due at a frame is done before the frame
// goes on. Ticks count whole seconds from the wait's own start. Long uptimes lose no precision.
#include "core/GameClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

namespace {

// A timer as the game starts one: announced, then waiting on its own thread.
class AnnouncedTimer {
public:
    template <class Body>
    AnnouncedTimer(core::GameClock& clock, Body body) : clock_(clock)
    {
        clock_.timerStarting();
        thread_ = std::thread([this, body] {
            body();
            clock_.timerEnded();
        });
    }
    ~AnnouncedTimer() { thread_.join(); }

private:
    core::GameClock& clock_;
    std::thread thread_;
};

TEST(GameClockHandshake, AFrameReturnsOnlyOnceWhatWasDueHasActed)
{
    core::GameClock clock;
    clock.useFixedStep(0.1);
    core::StopToken token;
    std::atomic<bool> acted{false};
    std::atomic<int> seconds{-1};
    {
        AnnouncedTimer slow(clock, [&] {
            if (clock.waitUntil(0.0, 1000.0, token) == core::WaitResult::Expired) {
                // A loaded machine: the timer takes its time to act.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                acted = true;
            }
        });
        AnnouncedTimer ticking(clock, [&] {
            clock.waitUntil(0.0, 3000.0, token, [&](double ms) { seconds = static_cast<int>(ms / 1000.0); });
        });
        for (int frame = 1; frame <= 30; ++frame) {
            clock.advanceFrame();
            EXPECT_EQ(acted.load(), frame >= 10) << "frame " << frame;
            EXPECT_EQ(seconds.load(), std::min(frame / 10, 2)) << "frame " << frame;
        }
    }
}

TEST(GameClockHandshake, AStoppedTimerHasEndedWhenTheFrameReturns)
{
    core::GameClock clock;
    clock.useFixedStep(0.1);
    core::StopToken token;
    std::atomic<bool> stopped{false};
    AnnouncedTimer timer(clock, [&] {
        if (clock.waitUntil(0.0, 60000.0, token) == core::WaitResult::Stopped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stopped = true;
        }
    });
    clock.advanceFrame();
    token.requestStop();
    clock.interrupt();
    clock.advanceFrame();
    EXPECT_TRUE(stopped.load());
}

struct SecondsCase {
    double startMs, nowMs;
    double wholeMs, nextMs;
    friend void PrintTo(const SecondsCase& c, std::ostream* os)
    {
        *os << "started " << c.startMs << " ms, now " << c.nowMs << " ms";
    }
};

class WholeSeconds : public testing::TestWithParam<SecondsCase> {};

TEST_P(WholeSeconds, CountFromTheWaitsOwnStart)
{
    const SecondsCase& c = GetParam();
    double whole = -1.0;
    EXPECT_DOUBLE_EQ(core::nextWholeSecondMs(c.startMs, c.nowMs, whole), c.nextMs);
    EXPECT_DOUBLE_EQ(whole, c.wholeMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeSeconds,
                         testing::Values(SecondsCase{700.0, 700.0, 0.0, 1700.0}, SecondsCase{700.0, 1000.0, 0.0, 1700.0},
                                         SecondsCase{700.0, 1699.9, 0.0, 1700.0}, SecondsCase{700.0, 1700.0, 1000.0, 2700.0},
                                         SecondsCase{0.1, 1000.1, 1000.0, 2000.1},
                                         SecondsCase{172800000.3, 172803000.3, 3000.0, 172804000.3}),
                         [](const auto& info) {
                             // Whole milliseconds name the case: started at S, looked at N.
                             return "Started" + std::to_string(static_cast<long long>(info.param.startMs)) + "Now"
                                  + std::to_string(static_cast<long long>(info.param.nowMs));
                         });

// Real time, twice as fast: the first whole second is published a second after the start,
// not at the clock's next whole second.
TEST(GameClockTicks, TheFirstSecondEndsOneSecondAfterTheStartInRealTime)
{
    core::GameClock clock(2.0);
    // Start half-way through one of the clock's own seconds.
    while (std::fmod(clock.nowMs(), 1000.0) < 400.0 || std::fmod(clock.nowMs(), 1000.0) > 600.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    core::StopToken token;
    const double start = clock.nowMs();
    double firstSecondAt = -1.0;
    clock.waitUntil(start, 1600.0, token, [&](double ms) {
        if (ms >= 1000.0 && firstSecondAt < 0.0)
            firstSecondAt = clock.nowMs() - start;
    });
    EXPECT_GE(firstSecondAt, 1000.0);
    EXPECT_LT(firstSecondAt, 1250.0) << "late by the clock's own half second";
}

TEST(GameClockPrecision, AfterTwoDaysAFrameOfA144thStillAdvancesByA144th)
{
    core::GameClock clock;
    clock.useFixedStep(1.0 / 144.0);
    clock.advanceMs(48.0 * 3600.0 * 1000.0);
    for (int i = 0; i < 3; ++i) {
        const double before = clock.nowSeconds();
        clock.advanceFrame();
        EXPECT_NEAR(clock.nowSeconds() - before, 1.0 / 144.0, 1e-9);
    }
}

} // namespace
