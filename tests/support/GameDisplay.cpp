/*
 * Gives a game run sole use of a display by holding an flock on that display's lock file. The
 * GameDisplay constructor tries the candidates in order, keeps the descriptor of the first lock it
 * gets, and tries again every 20 ms while all are held. Closing the descriptor releases the
 * display, so runOnGameDisplay keeps the object alive until runProcess has returned.
 */
#include "support/GameDisplay.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

namespace {

std::vector<std::string> gameDisplays()
{
    std::vector<std::string> names;
    if (const char* list = std::getenv("MURK_GAME_DISPLAYS")) {
        std::istringstream in(list);
        for (std::string name; in >> name;)
            names.push_back(name);
    }
    if (names.empty()) {
        if (const char* display = std::getenv("DISPLAY"); display && *display)
            names.emplace_back(display);
    }
    return names;
}

std::string lockPath(const std::string& display)
{
    // Keeps the display's punctuation out of the file name: ":1" gives
    // "murkhollow-game-display_1.lock".
    std::string safe;
    for (const char c : display)
        safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return (std::filesystem::temp_directory_path() / ("murkhollow-game-display" + safe + ".lock")).string();
}

} // namespace

GameDisplay::GameDisplay()
{
    const auto names = gameDisplays();
    for (;;) {
        bool anyLockFile = false;
        for (const auto& name : names) {
            // O_CLOEXEC matters: a game that inherited the descriptor would share the lock and
            // could keep the display taken after the test had closed its own copy.
            const int fd = open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            anyLockFile = true;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                lockFd_ = fd;
                name_ = name;
                return;
            }
            close(fd);
        }
        if (!anyLockFile) { // nowhere to keep locks (or no display): run unguarded
            name_ = names.empty() ? "" : names.front();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

GameDisplay::~GameDisplay()
{
    if (lockFd_ >= 0)
        close(lockFd_);
}

ProcessResult runOnGameDisplay(ProcessSpec launch)
{
    if (launch.env.count("DISPLAY"))
        return runProcess(launch);
    const GameDisplay display;
    if (!display.name().empty())
        launch.env["DISPLAY"] = display.name();
    return runProcess(launch);
}

} // namespace testsupport
