/*
 * Writes a run's input as numbered text lines and reads such text back. On the writing side
 * beginFrame sets the frame number that the key, cursor, focus and pad events are then stamped
 * with, so it has to come before them, and all lines go through writeLine, which stops at the
 * first error. On the reading side parseRecording takes the header values, frame times and end
 * line itself and passes the remaining numbered lines to parseInputScript. Numbers are printed
 * with enough digits to read back as the same value.
 */
#include "app/InputRecording.h"

#include "app/KeyNames.h"
#include "core/OutputFile.h"
#include "core/PrintableText.h"

#include <GLFW/glfw3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

std::string keyScriptName(int key) { return keyName(key); }

InputRecorder::InputRecorder(const std::string& path) : file_(path), error_(file_.error()) {}

InputRecorder::~InputRecorder() { close(); }

// The first error sticks in error_ and blocks later writes, so the file holds an unbroken run of
// lines up to the failure rather than one with a gap.
void InputRecorder::writeLine(const std::string& line)
{
    if (!file_.isOpen() || !error_.empty())
        return;
    error_ = file_.write(line + '\n');
}

void InputRecorder::writeHeader(const RecordingHeader& header)
{
    writeLine("# murkhollow recording: play it back with --replay FILE");
    std::istringstream lines(recordingHeaderLines(header));
    for (std::string line; std::getline(lines, line);)
        writeLine(line);
}

// Also run by the destructor, so a recorder that goes out of scope still gets its end line. With
// no file open it just hands back the kept error.
std::string InputRecorder::close()
{
    if (!file_.isOpen())
        return error_;
    writeLine(std::to_string(frames_) + " end");
    // The file is closed whatever happened before, but its error is kept only when no earlier
    // write failed: the first cause is the one reported.
    if (std::string why = file_.close(); error_.empty())
        error_ = why;
    return error_;
}

void InputRecorder::beginFrame(long frame, double frameSeconds)
{
    frame_ = frame;
    // A count, one above the zero-based frame number: after frames 0, 1 and 2 the last line is "3
    // end", which is what parseRecording checks against the times it has read.
    frames_ = frame + 1;
    char line[64];
    std::snprintf(line, sizeof line, "%ld dt %.17g", frame, frameSeconds);
    writeLine(line);
}

void InputRecorder::key(int key, int action)
{
    // Key repeats are dropped here, since a script knows a key as going down or up and nothing
    // between.
    if (action != GLFW_PRESS && action != GLFW_RELEASE)
        return;
    const std::string name = keyScriptName(key);
    if (!name.empty())
        writeLine(std::to_string(frame_) + (action == GLFW_PRESS ? " down " : " up ") + name);
}

void InputRecorder::focus(bool focused)
{
    writeLine(std::to_string(frame_) + (focused ? " focus in" : " focus out"));
}

void InputRecorder::pad(const PadState& reading)
{
    const std::string frame = std::to_string(frame_);
    for (int b = 0; b < PadButtonCount; ++b) {
        const bool down = reading.buttons[static_cast<std::size_t>(b)];
        if (down != lastPad_.buttons[static_cast<std::size_t>(b)])
            writeLine(frame + (down ? " pad down " : " pad up ") + padButtonName(b));
    }
    for (int a = 0; a < PadAxisCount; ++a) {
        // The exact comparison is meant: the last reading is what a replay's pad still holds, so
        // the smallest move needs a line and an unchanged axis needs none.
        const float value = reading.axes[static_cast<std::size_t>(a)];
        // Nine digits give the float back exactly. A NaN never equals itself, nor reads back.
        if (value == lastPad_.axes[static_cast<std::size_t>(a)] || !std::isfinite(value))
            continue;
        char line[96];
        std::snprintf(line, sizeof line, "%ld pad %s %.9g", frame_, padAxisName(a).c_str(), static_cast<double>(value));
        writeLine(line);
    }
    // Taken whole, even with an axis skipped as not finite: the next finite value then differs
    // from it and is written.
    lastPad_ = reading;
}

// The first position only sets where the cursor is; a replay starts from its own cursor.
void InputRecorder::cursor(double x, double y)
{
    const double dx = cursorKnown_ ? x - lastX_ : 0.0;
    const double dy = cursorKnown_ ? y - lastY_ : 0.0;
    cursorKnown_ = true;
    lastX_ = x;
    lastY_ = y;
    // Moves are written, not positions: x at 400 and then 410.5, with y still, gives "mouse 0 0"
    // and then "mouse 10.5 0".
    char line[96];
    std::snprintf(line, sizeof line, "%ld mouse %.17g %.17g", frame_, dx, dy);
    writeLine(line);
}

namespace {

// Splits at white space after dropping everything from '#' on, so a line with nothing but a
// comment gives no words. Without a '#', find returns npos and substr keeps the whole line.
std::vector<std::string> recordingWords(const std::string& line)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The whole word has to be the number: "12x" stops at the x and is refused, as is a value too
// large for a long.
bool readRecordedNumber(const std::string& word, long& out)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars also reads "inf" and "nan" as numbers, hence the check for a finite value beside the
// range.
bool readRecordedSeconds(const std::string& word, double& out)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0.0 && out <= 3600.0;
}

} // namespace

Recording parseRecording(const std::string& text)
{
    Recording recording;
    // Keeps the text up to and including its last newline. For "0 dt 0.5\n1 d" that newline is at
    // index 8, so 9 characters stay; with no newline at all, npos + 1 wraps to 0 and nothing
    // stays.
    const std::size_t wholeLength = text.empty() || text.back() == '\n' ? text.size() : text.rfind('\n') + 1;
    std::istringstream lines(text.substr(0, wholeLength));
    std::ostringstream events;
    RecordingHeaderReader header;
    bool framesBegun = false;
    bool ended = false;
    std::string line;
    int lineNumber = 0;
    // Returns the recording as far as it was read, with the error set. The header and events are
    // filled in after the loop, so they are still empty then.
    const auto bad = [&](const std::string& why) {
        recording.error = "line " + std::to_string(lineNumber) + ": '" + core::printableStart(line, 80) + "' (" + why + ")";
        return recording;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::vector<std::string> words = recordingWords(line);
        const std::string verb = words.size() > 1 ? words[1] : "";
        long frame = 0;
        const bool numbered = !words.empty() && readRecordedNumber(words[0], frame);
        // The events go on to the script's parser; every other line stays there as a blank
        // one, so its line numbers are the file's.
        events << (numbered && verb != "dt" && verb != "end" ? line : "") << '\n';
        if (words.empty())
            continue;
        // Tested after the check for empty lines, so blank lines and comments may still follow the
        // end line.
        if (ended)
            return bad("nothing follows the end line");
        if (!numbered) {
            if (framesBegun)
                return bad("a line starts with a frame number");
            if (const std::string why = header.read(words); !why.empty())
                return bad(why);
            continue;
        }
        // Checked at the first numbered line: a header that was begun must be complete by then,
        // while a file with no header values at all goes through.
        if (!framesBegun && header.started() && !header.missing().empty())
            return bad("the values above lack " + header.missing());
        framesBegun = true;
        const long frames = static_cast<long>(recording.frameSeconds.size());
        if (verb == "dt") {
            double seconds = 0.0;
            // Requiring the number to equal the count so far rules out gaps, repeats and swapped
            // frames: the third dt line has to be numbered 2. The index into frameSeconds is
            // therefore the frame number.
            if (words.size() != 3 || frame != frames || !readRecordedSeconds(words[2], seconds))
                return bad("one frame time a frame, in order, of 0 to 3600 seconds");
            recording.frameSeconds.push_back(seconds);
        } else if (verb == "end") {
            if (words.size() != 2 || frame != frames)
                return bad("the end line gives the number of frames before it, " + std::to_string(frames));
            ended = true;
        }
    }
    // A recording older than its values has no end line either; a line cut short still shows.
    if (!ended && (header.started() || wholeLength < text.size()))
        recording.cutAtLine = lineNumber + 1;
    if (header.started())
        recording.header = header.header();
    ScriptParseResult script = parseInputScript(events.str());
    recording.events = std::move(script.events);
    recording.error = script.error;
    // A script error takes precedence; the lack of frames is reported when nothing else was wrong.
    if (recording.error.empty() && recording.frameSeconds.empty())
        recording.error = "no frames in it";
    return recording;
}
