// The key bindings one settings file asks for, taken on top of those it is read over (the
// defaults, or the shipped file's). Every key does one thing: a key the game keeps for itself
// (Escape, F1-F4, F8, F9, F11) is never bound, and no two actions share a key. A binding that
// would break either is refused with one line and its action keeps its key from below:
//  - two lines of the file naming one key: the first in the file keeps it, the later is refused;
//  - a line naming the key of an action the file leaves alone: the line is refused (jump = C
//    while crouch is still on C), as the player can move crouch first, in the same file;
//  - keys passed between actions in one file (jump = C, crouch = SPACE) clash with nothing and
//    are taken, whatever the order of the lines.
#pragma once

#include "app/Settings.h"

#include <string>
#include <vector>

// One "[input] <action> = <name>" line of a settings file (at most one for each action).
struct BindingLine {
    Action action = ActionForward;
    std::string name; // as written
    int line = 0;     // where it stands: the earlier line wins a clash
};

// The name of no key at all: an action bound to it has none (GLFW_KEY_UNKNOWN).
inline constexpr const char* UnboundKeyName = "NONE";

// True for the keys whose meaning is the game's own whatever the bindings.
bool isFixedKey(int key);

// Sets keys to what lines ask for where the rules above allow; returns the line for each
// binding refused, in the file's order.
std::vector<std::string> applyBindings(KeyBindings& keys, std::vector<BindingLine> lines);
