// When the connection to the X server breaks (the server dies, the client is killed with
// xkill), Xlib's default handler calls exit() in the middle of a frame while timer and audio
// threads run, and OpenAL may then abort. Instead the game says so in one line, runs the
// given stop (join the timers, close the audio), and exits with status 1 without touching the
// display or the GL context again.
#pragma once

#include <functional>

class DisplayLossHandler {
public:
    explicit DisplayLossHandler(std::function<void()> stopEverything);
    ~DisplayLossHandler(); // Xlib's handler again
    DisplayLossHandler(const DisplayLossHandler&) = delete;
    DisplayLossHandler& operator=(const DisplayLossHandler&) = delete;
};
