/*
 * Writes the benchmark walk as a list of events in frame order. W goes down on frame 0 and is not
 * released, each frame carries one mouse turn, and the place within the loop decides when shift
 * and space change. Nothing but the frame number is consulted, so equal frame counts give equal
 * walks.
 */
#include "app/BenchmarkPath.h"

namespace {

// At the camera's 0.1 degrees per pixel, six pixels a frame turn a full circle in a loop.
constexpr double TurnPixelsPerFrame = 360.0 / 0.1 / static_cast<double>(PathLoopFrames);
constexpr long SprintFrom = 200;
constexpr long SprintUntil = 320;
constexpr long JumpFrames[] = {100, 400};

ScriptedEvent key(long frame, ScriptedEvent::Kind kind, int glfwKey)
{
    ScriptedEvent e;
    e.frame = frame;
    e.kind = kind;
    e.key = glfwKey;
    return e;
}

} // namespace

std::vector<ScriptedEvent> benchmarkPath(long frames)
{
    using Kind = ScriptedEvent::Kind;
    std::vector<ScriptedEvent> events;
    if (frames <= 0)
        return events;
    events.push_back(key(0, Kind::KeyDown, GLFW_KEY_W));
    for (long frame = 0; frame < frames; ++frame) {
        // Frame 700, for example, is place 100 of the second loop, so a jump starts there.
        const long inLoop = frame % PathLoopFrames;
        if (inLoop == SprintFrom)
            events.push_back(key(frame, Kind::KeyDown, GLFW_KEY_LEFT_SHIFT));
        if (inLoop == SprintUntil)
            events.push_back(key(frame, Kind::KeyUp, GLFW_KEY_LEFT_SHIFT));
        for (long jump : JumpFrames) {
            if (inLoop == jump)
                events.push_back(key(frame, Kind::KeyDown, GLFW_KEY_SPACE));
            // Space comes up one frame after it went down, so the next jump is a new press.
            if (inLoop == jump + 1)
                events.push_back(key(frame, Kind::KeyUp, GLFW_KEY_SPACE));
        }
        ScriptedEvent turn;
        turn.frame = frame;
        turn.kind = Kind::Mouse;
        turn.dx = TurnPixelsPerFrame;
        events.push_back(turn);
    }
    return events;
}
