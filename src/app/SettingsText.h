// The settings file's lines checked before inih reads them. The Debian inih is built with a
// fixed 200-byte line buffer: a longer line is cut and its tail read as a line of its own, so a
// comment could set a key. It also joins a repeated key's values with a newline, reads an
// indented line as the continuation of the key above, and drops keys before any section
// without a word. Each such line is blanked here (line numbers stay) and reported once.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Longest line (without its end of line) inih reads whole.
inline constexpr std::size_t MaxSettingsLineLength = 198;

struct ScreenedSettings {
    std::string text;                // what inih may read
    std::vector<std::string> issues; // one line each, naming the first offending line
    int firstUnreadableLine = 0;     // a line inih could not be handed at all (0: none)
    // The line each key inih reads stands on, by section and name in lower case: where the
    // order of the lines decides (two bindings to one key), inih's map has forgotten it.
    std::map<std::pair<std::string, std::string>, int> keyLines;
};

ScreenedSettings screenSettingsText(const std::string& text, const std::string& path);

// Printable UTF-8 of at most this many characters makes a window title.
inline constexpr std::size_t MaxTitleCharacters = 100;
bool isUsableTitle(const std::string& title);

// The text without the white space at either end (an INI value as inih hands it over).
std::string trimmed(const std::string& text);
