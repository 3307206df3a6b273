// SIGINT (Ctrl-C), SIGTERM and SIGHUP (its terminal closed; not under nohup) end the game as
// Escape does: the frame loop notices the request at the end of its frame and shuts down in
// order (timers joined, audio closed, outputs flushed), so a stopped run exits 0 with whole
// files. A second signal is not caught: it ends a game that does not reach the end of its frame.
// An output write that waits for a slow device is given up when the signal comes
// (core/OutputFile), so a run blocked on its trace still stops, with one line and exit status 1.
#pragma once

class StopSignals {
public:
    StopSignals();  // installs the handlers
    ~StopSignals(); // restores the ones before
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const;
    // The frame loop has ended and reads the request no more: from here on a stop signal does
    // what it did before the game (by default it ends the process at once), so nothing in the
    // shutdown can leave it unanswered.
    void loopEnded();
};
