// Any bytes as a --replay recording: parseRecording either names a bad line (or finds no frames)
// or gives what a replay can play: frame times of 0 to 3600 s, events in frame order with known
// keys and finite moves within the limit, recorded values within the command line's and the
// settings' bounds. Written back out with its values and an end line, it reads back the same and
// whole; cut anywhere behind its values, it reads back as the frames and events before the cut,
// and says it was cut (a recording older than its values only when a line was cut short).
#include "FuzzScratch.h"

#include "app/GamepadState.h"
#include "app/InputRecording.h"
#include "app/KeyNames.h"
#include "app/RunOptions.h"

#include <cmath>
#include <cstdio>

namespace {

std::string eventLine(const ScriptedEvent& e) {
    char line[128];
    switch (e.kind) {
    case ScriptedEvent::Kind::Mouse:
        std::snprintf(line, sizeof line, "%ld mouse %.17g %.17g\n", e.frame, e.dx, e.dy);
        break;
    case ScriptedEvent::Kind::Focus:
        std::snprintf(line, sizeof line, "%ld focus %s\n", e.frame, e.focused ? "in" : "out");
        break;
    case ScriptedEvent::Kind::PadDown:
    case ScriptedEvent::Kind::PadUp:
        fuzz::require(!padButtonName(e.key).empty(), "every pad button has its name");
        std::snprintf(line, sizeof line, "%ld pad %s %s\n", e.frame, e.kind == ScriptedEvent::Kind::PadDown ? "down" : "up",
                      padButtonName(e.key).c_str());
        break;
    case ScriptedEvent::Kind::PadAxis:
        fuzz::require(!padAxisName(e.key).empty(), "every pad axis has its name");
        std::snprintf(line, sizeof line, "%ld pad %s %.9g\n", e.frame, padAxisName(e.key).c_str(),
                      static_cast<double>(e.padValue));
        break;
    case ScriptedEvent::Kind::KeyDown:
    case ScriptedEvent::Kind::KeyUp:
        fuzz::require(!keyName(e.key).empty(), "every key has its name");
        std::snprintf(line, sizeof line, "%ld %s %s\n", e.frame, e.kind == ScriptedEvent::Kind::KeyDown ? "down" : "up",
                      keyName(e.key).c_str());
        break;
    }
    return line;
}

bool sameEvent(const ScriptedEvent& a, const ScriptedEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.key == b.key && a.dx == b.dx && a.dy == b.dy
        && a.focused == b.focused && a.padValue == b.padValue;
}

// The first part of whole, in order.
bool isPrefix(const Recording& part, const Recording& whole) {
    if (part.frameSeconds.size() > whole.frameSeconds.size() || part.events.size() > whole.events.size()) return false;
    for (std::size_t i = 0; i < part.frameSeconds.size(); ++i)
        if (part.frameSeconds[i] != whole.frameSeconds[i]) return false;
    for (std::size_t i = 0; i < part.events.size(); ++i)
        if (!sameEvent(part.events[i], whole.events[i])) return false;
    return true;
}

void requirePlayable(const Recording& r) {
    for (double seconds : r.frameSeconds)
        fuzz::require(std::isfinite(seconds) && seconds >= 0.0 && seconds <= 3600.0, "frame times of 0 to 3600 s");
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const ScriptedEvent& e = r.events[i];
        fuzz::require(e.frame >= 0 && (i == 0 || r.events[i - 1].frame <= e.frame), "events in frame order");
        if (e.kind == ScriptedEvent::Kind::Mouse)
            fuzz::require(std::isfinite(e.dx) && std::isfinite(e.dy) && std::abs(e.dx) <= 100000.0
                              && std::abs(e.dy) <= 100000.0,
                          "mouse moves finite, within the limit");
        if (e.kind == ScriptedEvent::Kind::PadAxis)
            fuzz::require(e.padValue >= -1.0f && e.padValue <= 1.0f, "pad axes within -1..1");
    }
    fuzz::require(r.cutAtLine >= 0, "a cut names a line");
    if (!r.header) return;
    const RecordingHeader& h = *r.header;
    fuzz::require(h.timeScale > 0.0 && h.timeScale <= 1000.0, "a time scale the command line takes");
    fuzz::require(!h.fixedDt || (*h.fixedDt >= MinFixedDt && *h.fixedDt <= 1.0), "a fixed step the command line takes");
    fuzz::require(h.sensitivity > 0.0f && h.sensitivity <= 100.0f, "a sensitivity the settings take");
    for (int key : h.keys) fuzz::require(!keyName(key).empty(), "bindings to named keys");
}

// Where to cut the text written back: a place behind its values that the input decides.
std::size_t cutPlace(const std::uint8_t* data, std::size_t size, std::size_t from, std::size_t to) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return from + hash % (to - from);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Recording r = parseRecording(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.error.empty()) {
        fuzz::require(r.error.rfind("line ", 0) == 0 || r.error == "no frames in it",
                      "an error names its line, or the lack of frames");
        return 0;
    }
    fuzz::require(!r.frameSeconds.empty(), "a recording plays at least one frame");
    requirePlayable(r);

    // Written back: each frame's time, then its events; events past the last frame before the end.
    const std::string values = r.header ? recordingHeaderLines(*r.header) : "";
    std::string again = values;
    std::size_t next = 0;
    for (std::size_t frame = 0; frame < r.frameSeconds.size(); ++frame) {
        char line[64];
        std::snprintf(line, sizeof line, "%zu dt %.17g\n", frame, r.frameSeconds[frame]);
        again += line;
        for (; next < r.events.size() && r.events[next].frame <= static_cast<long>(frame); ++next)
            again += eventLine(r.events[next]);
    }
    for (; next < r.events.size(); ++next) again += eventLine(r.events[next]);
    again += std::to_string(r.frameSeconds.size()) + " end\n";

    const Recording reread = parseRecording(again);
    fuzz::require(reread.error.empty(), "written back, it reads back");
    fuzz::require(reread.cutAtLine == 0, "written back with its end line, it is whole");
    fuzz::require(reread.header.has_value() == r.header.has_value()
                      && (!r.header || recordingHeaderLines(*reread.header) == values),
                  "written back, the same values");
    fuzz::require(reread.frameSeconds.size() == r.frameSeconds.size() && reread.events.size() == r.events.size()
                      && isPrefix(reread, r),
                  "written back, the same frames and events");

    const std::size_t cut = cutPlace(data, size, values.size(), again.size());
    const Recording part = parseRecording(again.substr(0, cut));
    if (!part.error.empty()) {
        fuzz::require(part.error == "no frames in it", "cut, it is refused only for want of frames");
        return 0;
    }
    requirePlayable(part);
    fuzz::require(isPrefix(part, r), "cut, it plays the frames and events before the cut");
    const bool lineCutShort = again[cut - 1] != '\n';
    fuzz::require((part.cutAtLine > 0) == (r.header || lineCutShort), "cut, it says so");
    return 0;
}
