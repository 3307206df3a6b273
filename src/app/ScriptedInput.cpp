#include "app/ScriptedInput.h"

#include "app/Input.h"

#include <algorithm>
#include <map>
#include <sstream>

int keyFromName(const std::string& name)
{
    static const std::map<std::string, int> keys = [] {
        std::map<std::string, int> m{
            {"SPACE", GLFW_KEY_SPACE}, {"LEFT_SHIFT", GLFW_KEY_LEFT_SHIFT}, {"ESCAPE", GLFW_KEY_ESCAPE},
            {"ENTER", GLFW_KEY_ENTER},
        };
        for (char c = 'A'; c <= 'Z'; ++c)
            m[std::string(1, c)] = GLFW_KEY_A + (c - 'A');
        for (int f = 1; f <= 12; ++f)
            m["F" + std::to_string(f)] = GLFW_KEY_F1 + f - 1;
        return m;
    }();
    const auto it = keys.find(name);
    return it == keys.end() ? -1 : it->second;
}

ScriptParseResult parseInputScript(const std::string& text)
{
    ScriptParseResult result;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        ScriptedEvent e;
        std::string verb;
        if (!(words >> e.frame))
            continue; // blank or comment-only line
        auto bad = [&] {
            result.error = "line " + std::to_string(lineNumber) + ": '" + line + "'";
            return result;
        };
        if (e.frame < 0 || !(words >> verb))
            return bad();
        if (verb == "down" || verb == "up") {
            std::string name;
            if (!(words >> name) || (e.key = keyFromName(name)) < 0)
                return bad();
            e.kind = verb == "down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        } else if (verb == "mouse") {
            if (!(words >> e.dx >> e.dy))
                return bad();
            e.kind = ScriptedEvent::Kind::Mouse;
        } else {
            return bad();
        }
        std::string extra;
        if (words >> extra)
            return bad();
        result.events.push_back(e);
    }
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return result;
}

void ScriptedInput::feed(GLFWwindow* window, long frame)
{
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptedEvent& e = events_[next_++];
        switch (e.kind) {
        case ScriptedEvent::Kind::KeyDown:
            setScriptedKey(e.key, true);
            keyCallback(window, e.key, 0, GLFW_PRESS, 0);
            break;
        case ScriptedEvent::Kind::KeyUp:
            setScriptedKey(e.key, false);
            keyCallback(window, e.key, 0, GLFW_RELEASE, 0);
            break;
        case ScriptedEvent::Kind::Mouse:
            // Moves are relative to wherever the real cursor was, so the window system's own
            // first cursor event and the script's do not add up to a jump.
            if (!cursorKnown_ && window)
                glfwGetCursorPos(window, &cursorX_, &cursorY_);
            cursorKnown_ = true;
            cursorX_ += e.dx;
            cursorY_ += e.dy;
            cursorPosCallback(window, cursorX_, cursorY_);
            break;
        }
    }
}
