#include "core/PrintableText.h"

namespace core {

namespace {

constexpr char Hex[] = "0123456789abcdef";

// The length of the printable UTF-8 character that starts text, or 0 when its first byte must
// be escaped: a control, a stray or overlong byte, a surrogate, a C1 control, or a cut character.
std::size_t printableCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80)
        return c >= 0x20 && c != 0x7F ? 1 : 0;
    const std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || c < 0xC2 || c > 0xF4 || text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = byte(1);
    if ((c == 0xC2 && second < 0xA0) || (c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0)
        || (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

} // namespace

std::string printableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = printableCharacter(text.substr(i)); n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
    }
    return out;
}

std::string printableStart(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return printableText(text);
    return printableText(text.substr(0, maxBytes)) + "...";
}

} // namespace core
