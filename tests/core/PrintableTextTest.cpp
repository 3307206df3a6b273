/*
 * Pins down how text bound for a terminal is escaped: valid printable UTF-8 passes through,
 * control and undecodable bytes become \xNN, and a long text is shortened before any of that.
 */
#include "core/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// What reaches the terminal: printable text, UTF-8 included, as it is; every other byte as \xNN.
TEST(PrintableText, EscapesEveryByteATerminalWouldActOn)
{
    // The s suffix on the controls row keeps its embedded NUL, where a plain literal would end at
    // it.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "assets/textures/x.png", "assets/textures/x.png"},
        {"utf8", "Nacht \xC3\xBC \xE2\x82\xAC \xF0\x9F\x91\xBB", "Nacht \xC3\xBC \xE2\x82\xAC \xF0\x9F\x91\xBB"},
        {"nul and controls", "a\0b\x07\t\n\x1b[2J\x7f"s, "a\\x00b\\x07\\x09\\x0a\\x1b[2J\\x7f"},
        {"c1 control", "\xC2\x9B" "1m", "\\xc2\\x9b1m"},
        {"stray and cut bytes", "\x80 \xFF \xE2\x82", "\\x80 \\xff \\xe2\\x82"},
        {"overlong and surrogate", "\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::printableText(c.in), c.out) << c.name;
}

TEST(PrintableText, AStartIsCutBeforeItIsEscaped)
{
    // Three bytes are kept and escape to twelve characters; the dots mark the cut.
    EXPECT_EQ(core::printableStart(std::string(60, '\0'), 3), "\\x00\\x00\\x00...");
    EXPECT_EQ(core::printableStart("short", 80), "short");
    EXPECT_EQ(core::printableStart("\xC3\xBC\xC3\xBC", 3), "\xC3\xBC\\xc3...") << "a character cut in two";
}

} // namespace
