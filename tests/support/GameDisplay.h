// Displays for the game runs of end-to-end tests. A game grabs its display's pointer, so two
// games on one display turn each other's cameras: each run holds a display of its own for as
// long as it runs (a lock file per display, shared by every test process), waiting while all
// are taken. The displays are MURK_GAME_DISPLAYS (space-separated; scripts/test starts two
// virtual ones), else DISPLAY.
#pragma once

#include "support/Process.h"

#include <string>

namespace testsupport {

class GameDisplay {
public:
    GameDisplay(); // waits for a free display; holds none when there is no display at all
    ~GameDisplay();
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    // The display to run on ("" when there is none).
    const std::string& name() const { return name_; }

private:
    int lockFd_ = -1;
    std::string name_;
};

// Runs launch on a display no other game run holds (unless launch.env names a DISPLAY itself).
ProcessResult runOnGameDisplay(ProcessSpec launch);

} // namespace testsupport
