// Text that came from outside (a file's bytes, a path, a line of a script) made safe to quote
// in a message: a control byte or a byte that is not part of valid UTF-8 would reach the
// player's terminal as it is, where a NUL or an escape sequence garbles the line or worse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// text with every byte that is not printable (control characters, DEL, C1 controls, bytes of
// no valid UTF-8 character) written as \xNN; printable text, UTF-8 included, comes out as it is.
std::string printableText(std::string_view text);

// The same for at most the first maxBytes bytes of text, "..." marking that there was more.
std::string printableStart(std::string_view text, std::size_t maxBytes);

} // namespace core
