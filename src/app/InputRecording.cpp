#include "app/InputRecording.h"

#include "app/KeyNames.h"
#include "core/OutputFile.h"
#include "core/PrintableText.h"

#include <GLFW/glfw3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unistd.h>

std::string keyScriptName(int key) { return keyName(key); }

InputRecorder::InputRecorder(const std::string& path)
{
    // Held for the run like the trace (core/OutputFile): never a FIFO, never two games at once.
    core::OutputFile output(path);
    openError_ = output.error();
    if (output.isOpen()) {
        const int fd = output.release();
        file_ = ::fdopen(fd, "w");
        if (!file_) {
            openError_ = std::strerror(errno);
            ::close(fd);
        }
    }
    if (file_)
        std::fputs("# murkhollow recording: play it back with --replay FILE\n", file_);
}

InputRecorder::~InputRecorder() { close(); }

std::string InputRecorder::close()
{
    if (!file_)
        return "";
    // A full disk shows in an earlier write's error flag, or at the flush inside fclose.
    const bool failedBefore = std::ferror(file_) != 0;
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0)
        return std::strerror(errno ? errno : EIO);
    return failedBefore ? "a write failed" : "";
}

void InputRecorder::beginFrame(long frame, double frameSeconds)
{
    frame_ = frame;
    if (file_)
        std::fprintf(file_, "%ld dt %.17g\n", frame, frameSeconds);
}

void InputRecorder::key(int key, int action)
{
    if (!file_ || (action != GLFW_PRESS && action != GLFW_RELEASE))
        return;
    const std::string name = keyScriptName(key);
    if (!name.empty())
        std::fprintf(file_, "%ld %s %s\n", frame_, action == GLFW_PRESS ? "down" : "up", name.c_str());
}

void InputRecorder::focus(bool focused)
{
    if (file_)
        std::fprintf(file_, "%ld focus %s\n", frame_, focused ? "in" : "out");
}

// The first position only sets where the cursor is; a replay starts from its own cursor.
void InputRecorder::cursor(double x, double y)
{
    if (!file_)
        return;
    const double dx = cursorKnown_ ? x - lastX_ : 0.0;
    const double dy = cursorKnown_ ? y - lastY_ : 0.0;
    cursorKnown_ = true;
    lastX_ = x;
    lastY_ = y;
    std::fprintf(file_, "%ld mouse %.17g %.17g\n", frame_, dx, dy);
}

Recording parseRecording(const std::string& text)
{
    Recording recording;
    std::istringstream lines(text);
    std::ostringstream events;
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        long frame = 0;
        std::string verb;
        if (!(words >> frame >> verb) || verb != "dt") {
            events << line << '\n';
            continue;
        }
        double seconds = 0.0;
        std::string extra;
        const bool inOrder = frame == static_cast<long>(recording.frameSeconds.size());
        if (!(words >> seconds) || (words >> extra) || !inOrder || !std::isfinite(seconds) || seconds < 0.0
            || seconds > 3600.0) {
            recording.error = "line " + std::to_string(lineNumber) + ": '" + core::printableStart(line, 80)
                            + "' (one frame time a frame, in order, of 0 to 3600 seconds)";
            return recording;
        }
        recording.frameSeconds.push_back(seconds);
        events << '\n'; // keeps the script's line numbers those of the file
    }
    ScriptParseResult script = parseInputScript(events.str());
    recording.events = std::move(script.events);
    recording.error = script.error;
    if (recording.error.empty() && recording.frameSeconds.empty())
        recording.error = "no frames in it";
    return recording;
}
