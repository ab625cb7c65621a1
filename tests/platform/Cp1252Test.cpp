#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsLatinAndWindowsExtras) {
    EXPECT_EQ(ToCp1252("plain"), "plain");
    EXPECT_EQ(ToCp1252("Ren\xC3\xA9"), "Ren\xE9");        // é
    EXPECT_EQ(ToCp1252("\xE2\x82\xAC"), "\x80");          // €
    EXPECT_EQ(ToCp1252("\xE2\x80\x9C" "x"), "\x93x");      // left double quote
    EXPECT_EQ(ToCp1252("\xE4\xB8\xAD"), "?");              // CJK: not in the code page
    EXPECT_EQ(ToCp1252("\xF0\x9F\x98\x80"), "?");          // emoji
    EXPECT_EQ(ToCp1252("a\xC3"), "a?");                    // truncated sequence
    EXPECT_EQ(ToCp1252("\x80z"), "?z");                    // stray continuation byte
    // Long ASCII runs around the others, ending inside and at the end of eight-byte words.
    EXPECT_EQ(ToCp1252("Visits of Nu\xC3\xB1" "ez and Garc\xC3\xAD" "a at 12:00:00"),
              "Visits of Nu\xF1" "ez and Garc\xED" "a at 12:00:00");
    EXPECT_EQ(ToCp1252("0123456789abcdef\xC3\xA9"), "0123456789abcdef\xE9");
}

TEST(Cp1252, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b < 0x80 || b > 0x9F || (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D))
            all += static_cast<char>(b);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

TEST(Cp1252, EscapedCharactersReplacedInTheSamePass) {
    const TAsciiEscapes escapes = {{'&', "&amp;"}, {'<', "&lt;"}, {'\\', "\\\\"}};
    struct Case {
        std::string Utf8, Written;
    } cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"A&B", "A&amp;B"},
        {"<<&", "&lt;&lt;&amp;"},
        {"&&&&", "&amp;&amp;&amp;&amp;"}, // the most a text can grow
        {"a\\b>", "a\\\\b>"}, // ">" has no escape here
        {"N\xC3\xBCrnberg & Co", "N\xFCrnberg &amp; Co"},
        {"\xE2\x82\xAC<", "\x80&lt;"},
        {"a\xC3<", "a?&lt;"}, // a truncated sequence does not swallow what follows
        {"\xE4\xB8\xAD&", "?&amp;"},
    };
    for (const Case& c : cases) {
        // Room for exactly the most it may take, and a guard byte after it.
        std::string out(escapes.MostBytesFor(c.Utf8.size()) + 1, '#');
        char* end = WriteCp1252(out.data(), c.Utf8, escapes);
        EXPECT_EQ(std::string(out.data(), end), c.Written) << c.Utf8;
        EXPECT_EQ(out.back(), '#') << c.Utf8;
    }
}
