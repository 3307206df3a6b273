/*
 * Prepares settings text for inih and judges window titles. screenSettingsText walks the lines
 * once, tracking the current section, and passes each line on trimmed, or empty where inih would
 * misread it. Offences are gathered by kind during the walk and turned into messages after it.
 * keyLines comes from the same walk, so it holds only keys that were passed on. isUsableTitle
 * stands apart and checks the UTF-8 bytes itself.
 */
#include "app/SettingsText.h"

#include "core/PrintableText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace {

// The cast matters: std::isspace is undefined for negative values, which bytes above 0x7F have
// where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lowered(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Where inih ends a name: at one of chars, or at an inline comment (';' after white space).
std::size_t endOfName(const std::string& line, const char* chars)
{
    // With "=:", "a = b" gives 2, but "a ;= b" gives npos because the comment starts before the
    // separator. A ';' in the first column or right after a non-blank does not end the search.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::char_traits<char>::find(chars, std::char_traits<char>::length(chars), line[i]))
            return i;
        if (line[i] == ';' && i > 0 && isSpace(line[i - 1]))
            return std::string::npos;
    }
    return std::string::npos;
}

// The first offending line of one kind and how many there were.
struct Offence {
    int firstLine = 0;
    std::string detail;
    int count = 0;
    void add(int line, std::string what = "")
    {
        if (count++ == 0) {
            firstLine = line;
            detail = std::move(what);
        }
    }
};

} // namespace

std::string trimmed(const std::string& s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

ScreenedSettings screenSettingsText(const std::string& text, const std::string& path)
{
    ScreenedSettings out;
    Offence tooLong, beforeSection, repeated;
    std::string section;
    bool inSection = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string kept;
        // A UTF-8 byte order mark goes before the length test, so its three bytes do not count
        // towards the limit and a '[' behind it is still seen as a header.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        // inih stops at a NUL: everything after it would vanish without a word.
        if (line.find('\0') != std::string::npos) {
            // No issue is added for such a line; firstUnreadableLine is the only sign of it.
            if (out.firstUnreadableLine == 0)
                out.firstUnreadableLine = number;
        } else if (line.size() > MaxSettingsLineLength) {
            tooLong.add(number);
        } else {
            // Indentation is dropped, so an indented key is a key (never a continuation).
            kept = trimmed(line);
            if (!kept.empty() && kept[0] == '[') {
                if (const std::size_t close = endOfName(kept, "]"); close != std::string::npos) {
                    section = lowered(kept.substr(1, close - 1)); // inih keeps the spaces too
                    inSection = true;
                }
            } else if (!kept.empty() && kept[0] != ';' && kept[0] != '#') {
                if (const std::size_t sep = endOfName(kept, "=:"); sep != std::string::npos) {
                    const std::string name = lowered(trimmed(kept.substr(0, sep)));
                    // Keys before a header never enter keyLines. For the others emplace leaves an
                    // existing entry alone, so the map keeps the first line of a key and a second
                    // one, in whatever letter case, is blanked as a repeat.
                    if (!inSection) {
                        beforeSection.add(number, name);
                        kept.clear();
                    } else if (!out.keyLines.emplace(std::pair{section, name}, number).second) {
                        repeated.add(number, name);
                        kept.clear();
                    }
                }
            }
        }
        // One line goes out for each line read, even an empty one; skipping it would put the
        // numbers in keyLines out of step with inih's.
        out.text += kept + '\n';
    }
    auto report = [&](const Offence& o, const std::string& what, const std::string& note) {
        if (o.count == 0)
            return;
        std::string line = "Ignoring " + what + " in '" + core::printableText(path) + "'" + note + " (the first is line "
                           + std::to_string(o.firstLine);
        if (!o.detail.empty())
            line += ": '" + core::printableText(o.detail) + "'";
        out.issues.push_back(line + ")");
    };
    report(tooLong, "lines longer than " + std::to_string(MaxSettingsLineLength) + " characters", "");
    report(beforeSection, "keys before any [section]", "");
    report(repeated, "repeated keys", ", the first value counts");
    return out;
}

bool isUsableTitle(const std::string& title)
{
    // Counts code points, not bytes, and an empty title passes.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < title.size(); ++characters) {
        const auto c = static_cast<unsigned char>(title[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // UTF-8: the lead byte says how many continuation bytes follow; no overlong or surrogate forms.
        const std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        // An extra of 9 marks a byte that cannot lead. The last test keeps the reads below in
        // bounds: a three-byte lead at 0 in a two-byte title gives 0 + 2 >= 2 and is refused.
        if (extra == 9 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + extra >= title.size() + (extra ? 0 : 1))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(title[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = extra ? static_cast<unsigned char>(title[i + 1]) : 0;
        // Here the lead byte narrows the second: E0 80 and F0 80 would be overlong, ED A0 a
        // surrogate, F4 90 above U+10FFFF.
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90)
            || (c == 0xF4 && second >= 0x90))
            return false;
        // C1 controls (U+0080..U+009F) are not printable either.
        if (c == 0xC2 && second < 0xA0)
            return false;
        i += extra + 1;
    }
    return characters <= MaxTitleCharacters;
}
