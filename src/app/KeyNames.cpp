/*
 * Maps key names to GLFW codes and back from a single table, so a name written by keyName is one
 * that keyFromName can read. The name table is built on first use and the reverse table is derived
 * from it; both then stay unchanged for the rest of the run.
 */
#include "app/KeyNames.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <map>

namespace {

const std::map<std::string, int>& keysByName()
{
    // A function-local static is built at the first call, so it is ready even for a caller that
    // runs during another file's static initialization.
    static const std::map<std::string, int> keys = [] {
        std::map<std::string, int> m{
            {"SPACE", GLFW_KEY_SPACE},
            {"APOSTROPHE", GLFW_KEY_APOSTROPHE},
            {"COMMA", GLFW_KEY_COMMA},
            {"MINUS", GLFW_KEY_MINUS},
            {"PERIOD", GLFW_KEY_PERIOD},
            {"SLASH", GLFW_KEY_SLASH},
            {"SEMICOLON", GLFW_KEY_SEMICOLON},
            {"EQUAL", GLFW_KEY_EQUAL},
            {"LEFT_BRACKET", GLFW_KEY_LEFT_BRACKET},
            {"BACKSLASH", GLFW_KEY_BACKSLASH},
            {"RIGHT_BRACKET", GLFW_KEY_RIGHT_BRACKET},
            {"GRAVE_ACCENT", GLFW_KEY_GRAVE_ACCENT},
            {"ESCAPE", GLFW_KEY_ESCAPE},
            {"ENTER", GLFW_KEY_ENTER},
            {"TAB", GLFW_KEY_TAB},
            {"BACKSPACE", GLFW_KEY_BACKSPACE},
            {"INSERT", GLFW_KEY_INSERT},
            {"DELETE", GLFW_KEY_DELETE},
            {"RIGHT", GLFW_KEY_RIGHT},
            {"LEFT", GLFW_KEY_LEFT},
            {"DOWN", GLFW_KEY_DOWN},
            {"UP", GLFW_KEY_UP},
            {"PAGE_UP", GLFW_KEY_PAGE_UP},
            {"PAGE_DOWN", GLFW_KEY_PAGE_DOWN},
            {"HOME", GLFW_KEY_HOME},
            {"END", GLFW_KEY_END},
            {"CAPS_LOCK", GLFW_KEY_CAPS_LOCK},
            {"LEFT_SHIFT", GLFW_KEY_LEFT_SHIFT},
            {"LEFT_CONTROL", GLFW_KEY_LEFT_CONTROL},
            {"LEFT_ALT", GLFW_KEY_LEFT_ALT},
            {"RIGHT_SHIFT", GLFW_KEY_RIGHT_SHIFT},
            {"RIGHT_CONTROL", GLFW_KEY_RIGHT_CONTROL},
            {"RIGHT_ALT", GLFW_KEY_RIGHT_ALT},
        };
        // GLFW numbers letters, digits and function keys in unbroken runs, so an offset from the
        // first is enough: 'C' becomes GLFW_KEY_A + 2.
        for (char c = 'A'; c <= 'Z'; ++c)
            m[std::string(1, c)] = GLFW_KEY_A + (c - 'A');
        for (int d = 0; d <= 9; ++d) {
            m[std::to_string(d)] = GLFW_KEY_0 + d;
        }
        // Appended rather than "F" + to_string: GCC 12 at -O3 warns (wrongly) of an overlapping
        // copy inside the latter.
        for (int f = 1; f <= 25; ++f)
            m[std::string("F").append(std::to_string(f))] = GLFW_KEY_F1 + f - 1;
        return m;
    }();
    return keys;
}

} // namespace

// The match is exact and case-sensitive: "W" is found and "w" is not. The -1 for an unknown name
// equals GLFW_KEY_UNKNOWN.
int keyFromName(const std::string& name)
{
    const auto it = keysByName().find(name);
    return it == keysByName().end() ? -1 : it->second;
}

std::string keyName(int key)
{
    // Turning the table round loses nothing because no two names share a code. A second name for a
    // key would leave the alphabetically later one here.
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> m;
        for (const auto& [name, code] : keysByName())
            m[code] = name;
        return m;
    }();
    const auto it = names.find(key);
    return it == names.end() ? "" : it->second;
}
