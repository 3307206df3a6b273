#include "app/StopSignals.h"

#include <csignal>

namespace {

// A signal handler may only set a flag of this type.
volatile std::sig_atomic_t stopRequested = 0;

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};
struct sigaction previousHangUp {};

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
    // Started under nohup, the player meant the game to outlive its terminal.
    sigaction(SIGHUP, nullptr, &previousHangUp);
    if (previousHangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

StopSignals::~StopSignals() { loopEnded(); }

void StopSignals::loopEnded()
{
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    sigaction(SIGHUP, &previousHangUp, nullptr);
}

bool StopSignals::requested() const { return stopRequested != 0; }
