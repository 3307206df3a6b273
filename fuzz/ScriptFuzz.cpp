// Any bytes as an --input script: parseInputScript either names a bad line and returns no
// events, or returns events the frame loop can replay as they are: frames in order, known
// keys, finite mouse moves within the limit; written back out they parse to the same events.
#include "FuzzScratch.h"

#include "app/GamepadState.h"
#include "app/ScriptedInput.h"

#include <cmath>
#include <cstdio>

namespace {

// Writes one event as the script line that should parse back to it, newline included, so the
// caller can simply join the results. Each return copies the local buffer into the returned
// string.
std::string written(const ScriptedEvent& e) {
    char line[128];
    const long frame = e.frame;
    switch (e.kind) {
    case ScriptedEvent::Kind::Mouse:
        // Seventeen significant digits bring any double back unchanged from text, which the exact
        // comparison of dx and dy after the second parse depends on.
        std::snprintf(line, sizeof line, "%ld mouse %.17g %.17g\n", frame, e.dx, e.dy);
        return line;
    case ScriptedEvent::Kind::Focus:
        std::snprintf(line, sizeof line, "%ld focus %s\n", frame, e.focused ? "in" : "out");
        return line;
    case ScriptedEvent::Kind::PadDown:
    case ScriptedEvent::Kind::PadUp:
        fuzz::require(padButtonFromName(padButtonName(e.key)) == e.key, "every pad button comes from its name");
        std::snprintf(line, sizeof line, "%ld pad %s %s\n", frame, e.kind == ScriptedEvent::Kind::PadDown ? "down" : "up",
                      padButtonName(e.key).c_str());
        return line;
    case ScriptedEvent::Kind::PadAxis:
        fuzz::require(padAxisFromName(padAxisName(e.key)) == e.key, "every pad axis comes from its name");
        fuzz::require(e.padValue >= -1.0f && e.padValue <= 1.0f, "pad axes within -1..1");
        // Nine significant digits are enough for a float to come back unchanged.
        std::snprintf(line, sizeof line, "%ld pad %s %.9g\n", frame, padAxisName(e.key).c_str(),
                      static_cast<double>(e.padValue));
        return line;
    // Key events leave the switch instead of returning, so only they reach the name lookup below.
    case ScriptedEvent::Kind::KeyDown:
    case ScriptedEvent::Kind::KeyUp:
        break;
    }
    // Key names back from their codes: the game's own table, both ways.
    const std::string name = keyName(e.key);
    fuzz::require(!name.empty() && keyFromName(name) == e.key, "every key code comes from a key name");
    std::snprintf(line, sizeof line, "%ld %s %s\n", frame, e.kind == ScriptedEvent::Kind::KeyDown ? "down" : "up",
                  name.c_str());
    return line;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so zero bytes inside the input stay part of the script.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptParseResult r = parseInputScript(text);
    if (!r.error.empty()) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        fuzz::require(r.error.rfind("line ", 0) == 0, "an error starts with its line number");
        fuzz::require(r.events.empty(), "a bad script gives no events");
        return 0;
    }
    std::string again;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const ScriptedEvent& e = r.events[i];
        fuzz::require(e.frame >= 0, "frames are not negative");
        // The i == 0 test comes first so that i - 1 cannot wrap below zero. Equal frames pass,
        // since one frame may hold several events.
        fuzz::require(i == 0 || r.events[i - 1].frame <= e.frame, "events in frame order");
        if (e.kind == ScriptedEvent::Kind::Mouse) {
            fuzz::require(std::isfinite(e.dx) && std::isfinite(e.dy), "mouse moves finite");
            fuzz::require(std::abs(e.dx) <= 100000.0 && std::abs(e.dy) <= 100000.0, "mouse moves within the limit");
        } else {
            // Focus events come through here too, so the key they do not use must also be
            // non-negative.
            fuzz::require(e.key >= 0, "keys known");
        }
        again += written(e);
    }
    const ScriptParseResult reread = parseInputScript(again);
    // The sizes must agree before the loop below, which indexes both lists with the same i.
    fuzz::require(reread.error.empty() && reread.events.size() == r.events.size(), "written back, it parses whole");
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const ScriptedEvent& a = r.events[i];
        const ScriptedEvent& b = reread.events[i];
        // Exact equality is meant, even for the doubles: the text carries enough digits, and NaN,
        // which never equals itself, was ruled out above for mouse events.
        fuzz::require(a.frame == b.frame && a.kind == b.kind && a.key == b.key && a.dx == b.dx && a.dy == b.dy
                          && a.focused == b.focused,
                      "written back, the same events");
    }
    return 0;
}
