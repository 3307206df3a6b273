// Any bytes as an --input script: parseInputScript either names a bad line and returns no
// events, or returns events the frame loop can replay as they are: frames in order, known
// keys, finite mouse moves within the limit; written back out they parse to the same events.
#include "FuzzScratch.h"

#include "app/ScriptedInput.h"
#include "app/WindowInput.h"

#include <cmath>
#include <cstdio>

// ScriptedInput.cpp's replay half calls into the window's input and GLFW; the parser never
// does, so these only satisfy the linker.
void WindowInput::setScriptedKey(int, bool) {}
void WindowInput::keyEvent(GLFWwindow*, int, int, int) {}
void WindowInput::cursorEvent(double, double) {}
void WindowInput::focusEvent(bool) {}
extern "C" void glfwGetCursorPos(GLFWwindow*, double*, double*) {}

namespace {

std::string written(const ScriptedEvent& e) {
    char line[128];
    const long frame = e.frame;
    switch (e.kind) {
    case ScriptedEvent::Kind::Mouse:
        std::snprintf(line, sizeof line, "%ld mouse %.17g %.17g\n", frame, e.dx, e.dy);
        return line;
    case ScriptedEvent::Kind::KeyDown:
    case ScriptedEvent::Kind::KeyUp:
        break;
    }
    // Key names back from their codes: the parser's own table, searched.
    static const char* names[] = {"SPACE", "LEFT_SHIFT", "ESCAPE", "ENTER", "A", "B", "C", "D", "E", "F", "G", "H",
                                  "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
                                  "Y", "Z", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (const char* name : names)
        if (keyFromName(name) == e.key) {
            std::snprintf(line, sizeof line, "%ld %s %s\n", frame, e.kind == ScriptedEvent::Kind::KeyDown ? "down" : "up",
                          name);
            return line;
        }
    fuzz::require(false, "every key code comes from a key name");
    return "";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptParseResult r = parseInputScript(text);
    if (!r.error.empty()) {
        fuzz::require(r.error.rfind("line ", 0) == 0, "an error starts with its line number");
        fuzz::require(r.events.empty(), "a bad script gives no events");
        return 0;
    }
    std::string again;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const ScriptedEvent& e = r.events[i];
        fuzz::require(e.frame >= 0, "frames are not negative");
        fuzz::require(i == 0 || r.events[i - 1].frame <= e.frame, "events in frame order");
        if (e.kind == ScriptedEvent::Kind::Mouse) {
            fuzz::require(std::isfinite(e.dx) && std::isfinite(e.dy), "mouse moves finite");
            fuzz::require(std::abs(e.dx) <= 100000.0 && std::abs(e.dy) <= 100000.0, "mouse moves within the limit");
        } else {
            fuzz::require(e.key >= 0, "keys known");
        }
        again += written(e);
    }
    const ScriptParseResult reread = parseInputScript(again);
    fuzz::require(reread.error.empty() && reread.events.size() == r.events.size(), "written back, it parses whole");
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const ScriptedEvent& a = r.events[i];
        const ScriptedEvent& b = reread.events[i];
        fuzz::require(a.frame == b.frame && a.kind == b.kind && a.key == b.key && a.dx == b.dx && a.dy == b.dy,
                      "written back, the same events");
    }
    return 0;
}
