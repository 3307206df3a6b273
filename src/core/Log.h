// Status lines on standard output. Timer threads print too, so each line is written whole
// and flushed at once.
#pragma once

#include <string_view>

namespace core {

// Writes text and an end of line, then flushes.
void printLine(std::string_view text);

// An empty line followed by text: how several timer messages begin.
void printBlankThenLine(std::string_view text);

} // namespace core
