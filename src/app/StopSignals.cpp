#include "app/StopSignals.h"

#include <csignal>

namespace {

// A signal handler may only set a flag of this type.
volatile std::sig_atomic_t stopRequested = 0;

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void onStopSignal(int) { stopRequested = 1; }

} // namespace

StopSignals::StopSignals()
{
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopSignals::~StopSignals() { loopEnded(); }

void StopSignals::loopEnded()
{
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool StopSignals::requested() const { return stopRequested != 0; }
