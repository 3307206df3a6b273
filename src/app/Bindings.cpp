#include "app/Bindings.h"

#include "app/KeyNames.h"
#include "core/PrintableText.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr std::array<int, 8> FixedKeys = {GLFW_KEY_ESCAPE, GLFW_KEY_F1, GLFW_KEY_F2, GLFW_KEY_F3,
                                          GLFW_KEY_F4,     GLFW_KEY_F8, GLFW_KEY_F9, GLFW_KEY_F11};

std::string refusal(const BindingLine& line, const std::string& why, int kept)
{
    return "Ignoring settings value " + std::string(ActionKeys[line.action]) + " = " + core::printableText(line.name)
           + why + "; using " + keyName(kept);
}

} // namespace

bool isFixedKey(int key) { return std::find(FixedKeys.begin(), FixedKeys.end(), key) != FixedKeys.end(); }

std::vector<std::string> applyBindings(KeyBindings& keys, std::vector<BindingLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const BindingLine& a, const BindingLine& b) { return a.line < b.line; });
    const KeyBindings below = keys;
    // Both by the line's place in the file's order: refusals print in it, and the earlier of
    // two lines keeps the key.
    std::map<std::size_t, std::string> refused;
    std::map<int, std::pair<std::size_t, int>> wanted; // the lines still in the running, by action
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const BindingLine& line = lines[at];
        const int key = line.name == UnboundKeyName ? GLFW_KEY_UNKNOWN : keyFromName(line.name);
        if (key == GLFW_KEY_UNKNOWN && line.name == UnboundKeyName)
            wanted[line.action] = {at, key};
        else if (key < 0)
            refused[at] = refusal(line, "", below[line.action]);
        else if (isFixedKey(key))
            refused[at] = refusal(line, ": the game keeps that key for itself", below[line.action]);
        else
            wanted[line.action] = {at, key};
    }
    // A refusal gives its action its key from below back, which may clash with a line taken so
    // far: look again until a whole pass refuses nothing. Each pass refuses a line or ends, and
    // with every line refused the bindings are those below, which clash with nothing.
    for (bool changed = true; changed;) {
        changed = false;
        KeyBindings tried = below;
        for (const auto& [action, want] : wanted)
            tried[action] = want.second;
        for (std::size_t at = 0; at < lines.size() && !changed; ++at) {
            const BindingLine& line = lines[at];
            const auto mine = wanted.find(line.action);
            if (mine == wanted.end() || mine->second.first != at)
                continue;
            for (std::size_t other = 0; other < ActionCount; ++other) {
                // Any number of actions may have no key.
                if (other == static_cast<std::size_t>(line.action) || tried[other] != mine->second.second
                    || tried[other] == GLFW_KEY_UNKNOWN)
                    continue;
                // The other action holds the key from below, or by an earlier line of the file.
                const auto theirs = wanted.find(static_cast<int>(other));
                if (theirs != wanted.end() && theirs->second.first > at)
                    continue;
                refused[at] = refusal(line, ": " + std::string(ActionKeys[other]) + " has that key",
                                      below[line.action]);
                wanted.erase(mine);
                changed = true;
                break;
            }
        }
    }
    keys = below;
    for (const auto& [action, want] : wanted)
        keys[action] = want.second;
    std::vector<std::string> out;
    for (auto& [at, text] : refused)
        out.push_back(std::move(text));
    return out;
}
