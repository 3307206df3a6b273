/*
 * Builds the name in one pass: a dropped character only sets a flag, and the '_' is written when
 * the next kept one arrives, so none can trail.
 */
#include "support/CaseName.h"

#include <cctype>

namespace testsupport {

namespace {

bool isWordCharacter(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

} // namespace

std::string caseName(std::string_view description)
{
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char ch = description[i];
        // A '-' is a sign only before a digit and not after a word character: "-3" gives "minus3",
        // "2-3" gives "2_3".
        const bool signOfNumber = ch == '-' && (i == 0 || !isWordCharacter(description[i - 1])) &&
                                  i + 1 < description.size() && std::isdigit(static_cast<unsigned char>(description[i + 1]));
        if (!isWordCharacter(ch) && !signOfNumber) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        name += signOfNumber ? "minus" : std::string(1, ch);
        gap = false;
    }
    return name;
}

} // namespace testsupport
