#include "app/DisplayLoss.h"

#include "core/Log.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Xlib's handler takes no context: the one installed handler's stop lives here.
std::function<void()> activeStop;
XIOErrorHandler previousHandler = nullptr;

[[noreturn]] int onDisplayLost(Display*)
{
    core::printLine("ERROR: Lost the connection to the display; the game ends");
    if (activeStop)
        activeStop();
    std::fflush(stdout);
    // Not exit(): static destructors and atexit handlers would reach into the dead display.
    _exit(1);
}

} // namespace

DisplayLossHandler::DisplayLossHandler(std::function<void()> stopEverything)
{
    activeStop = std::move(stopEverything);
    previousHandler = XSetIOErrorHandler(onDisplayLost);
}

DisplayLossHandler::~DisplayLossHandler()
{
    XSetIOErrorHandler(previousHandler);
    activeStop = nullptr;
}
