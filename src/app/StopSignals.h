// SIGINT (Ctrl-C) and SIGTERM end the game as Escape does: the frame loop notices the request
// at the end of its frame and shuts down in order (timers joined, audio closed, outputs
// flushed), so a stopped run exits 0 with whole files. A second signal is not caught: it ends
// a game that does not reach the end of its frame.
#pragma once

class StopSignals {
public:
    StopSignals();  // installs the handlers
    ~StopSignals(); // restores the ones before
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const;
};
