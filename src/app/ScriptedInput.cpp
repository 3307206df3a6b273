/*
 * Reads a script into events ordered by frame, then plays them into the window's input as the
 * frames go by. Each line loses its comment, is split into words and is handed to a chain of
 * parsers that return the reason for a refusal, or "" on success. Playing keeps one position in
 * the list that only moves forward, so it relies on the sorting and on being called with rising
 * frame numbers.
 */
#include "app/ScriptedInput.h"

#include "app/GamepadState.h"
#include "app/KeyNames.h"
#include "app/WindowInput.h"
#include "core/PrintableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Further than any real mouse moves in one frame; beyond it the camera's angles lose meaning.
constexpr double MaxMouseMove = 100000.0;

// Splits at any run of white space, so tabs work and the carriage return of a Windows line ending
// disappears.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Needs the whole word to be a number: "12a" stops before the end and "-1" fails the last test.
bool parseFrame(const std::string& word, long& out)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// from_chars takes no plus sign, so a leading one is stepped over; a lone "+" is left in place and
// fails as no number. "inf" and "nan" do parse, hence the isfinite test. Pad axis values are read
// here too.
bool parseMouseMove(const std::string& word, double& out)
{
    const char* begin = word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0);
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && std::abs(out) <= MaxMouseMove;
}

// "pad down a", "pad left_y -0.5": the reason they are no pad event, or "".
std::string parsePadEvent(const std::vector<std::string>& words, ScriptedEvent& e)
{
    // The count includes the frame number and the word "pad" itself, as in "12 pad down a".
    if (words.size() != 4)
        return "'pad' takes down or up and a button, or an axis and a value";
    if (words[2] == "down" || words[2] == "up") {
        // A negative number stands for an unknown name. e.key is overwritten even then, so an
        // event with a reason must be thrown away.
        if ((e.key = padButtonFromName(words[3])) < 0)
            return "unknown gamepad button";
        e.kind = words[2] == "down" ? ScriptedEvent::Kind::PadDown : ScriptedEvent::Kind::PadUp;
        return "";
    }
    if ((e.key = padAxisFromName(words[2])) < 0)
        return "unknown gamepad axis or action";
    double value = 0.0;
    // The shared parser allows up to 100000 either way, so the axis needs its own, narrower
    // limits: 1.5 parses but is refused here.
    if (!parseMouseMove(words[3], value) || value < -1.0 || value > 1.0)
        return "a gamepad axis is a number from -1 to 1";
    e.padValue = static_cast<float>(value);
    e.kind = ScriptedEvent::Kind::PadAxis;
    return "";
}

// The reason a line's words are no event, or "" when e holds the event.
std::string parseEvent(const std::vector<std::string>& words, ScriptedEvent& e)
{
    // Reads words[0] unchecked: the caller must have skipped lines without words.
    if (!parseFrame(words[0], e.frame))
        return "a line starts with a frame number";
    if (words.size() < 2)
        return "no event after the frame number";
    const std::string& verb = words[1];
    if (verb == "down" || verb == "up") {
        if (words.size() != 3)
            return "'" + verb + "' takes one key name";
        if ((e.key = keyFromName(words[2])) < 0)
            return "unknown key";
        e.kind = verb == "down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        return "";
    }
    if (verb == "mouse") {
        if (words.size() != 4)
            return "'mouse' takes two numbers";
        if (!parseMouseMove(words[2], e.dx) || !parseMouseMove(words[3], e.dy))
            return "a mouse move is a number of pixels up to 100000 either way";
        e.kind = ScriptedEvent::Kind::Mouse;
        return "";
    }
    if (verb == "pad")
        return parsePadEvent(words, e);
    if (verb == "focus") {
        if (words.size() != 3 || (words[2] != "in" && words[2] != "out"))
            return "'focus' takes in or out";
        e.kind = ScriptedEvent::Kind::Focus;
        e.focused = words[2] == "in";
        return "";
    }
    return "unknown event";
}

} // namespace

// The first bad line ends the parse and empties the list, so a result never holds both an error
// and events.
ScriptParseResult parseInputScript(const std::string& text)
{
    ScriptParseResult result;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The comment goes before the split, so a '#' needs no blank in front of it, and an error
        // quotes the line without its comment.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty())
            continue; // blank or comment-only line
        ScriptedEvent e;
        if (const std::string why = parseEvent(words, e); !why.empty()) {
            result.error = "line " + std::to_string(lineNumber) + ": '" + core::printableStart(line, 80) + "' (" + why + ")";
            result.events.clear();
            return result;
        }
        result.events.push_back(e);
    }
    // Lines may come in any frame order, but those of one frame must keep theirs: "5 down W", "3
    // mouse 1 0", "5 up W" becomes the mouse move, then down, then up. A plain sort could swap the
    // last two and leave the key held.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return result;
}

void ScriptedInput::feed(WindowInput& input, GLFWwindow* window, long frame)
{
    // With <= rather than ==, events of a frame that was skipped are sent late instead of blocking
    // the ones behind them: if the first call is for frame 2, events of frames 0 and 1 go out with
    // it.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptedEvent& e = events_[next_++];
        switch (e.kind) {
        case ScriptedEvent::Kind::KeyDown:
            input.setScriptedKey(e.key, true);
            input.keyEvent(window, e.key, GLFW_PRESS, 0);
            break;
        case ScriptedEvent::Kind::KeyUp:
            input.setScriptedKey(e.key, false);
            input.keyEvent(window, e.key, GLFW_RELEASE, 0);
            break;
        case ScriptedEvent::Kind::Mouse:
            input.moveCursorBy(window, e.dx, e.dy);
            break;
        case ScriptedEvent::Kind::Focus:
            input.focusEvent(e.focused);
            break;
        case ScriptedEvent::Kind::PadDown:
        case ScriptedEvent::Kind::PadUp:
            // One call serves both kinds; the comparison gives true for a press and false for a
            // release.
            input.pad().scriptButton(e.key, e.kind == ScriptedEvent::Kind::PadDown);
            break;
        case ScriptedEvent::Kind::PadAxis:
            input.pad().scriptAxis(e.key, e.padValue);
            break;
        }
    }
}
