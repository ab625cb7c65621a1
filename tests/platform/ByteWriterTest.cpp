/*
 * Tests TByteWriter's appenders (decimals, little-endian words, mixed fields, short byte texts,
 * escaped and code-page text) and the IsAsciiWithout and AsciiRunEnd scanners. Each test compares
 * View with a string built the ordinary way. Most calls are chained, since each appender returns
 * the writer. Several tests reuse one writer across Clear or Release to check that it starts again
 * from nothing. Code pages are given as the Cp1252Byte and Cp437Byte functions, and "?" stands for
 * a character with no byte.
 */
#include "platform/ByteWriter.h"
#include "platform/Cp1252.h"
#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

TEST(ByteWriter, DecimalsAtEveryLength) {
    // The values sit on both sides of each change in digit count: 9 and 10, 99 and 100, 999 and
    // 1000, 9999 and 10000.
    const long long lengths[] = {0,   1,   9,    10,   42,   99,    100,
                                 101, 999, 1000, 1055, 9999, 10000, 12345};
    const long long negatives[] = {-1, -9, -10, -9999, -10000, -2147483648LL};
    // The smallest long long is written as -9223372036854775807 - 1, because the literal
    // 9223372036854775808 does not fit a long long; its magnitude cannot be negated within the
    // type either.
    const long long large[] = {100000, 2147483647LL, 9223372036854775807LL,
                               -9223372036854775807LL - 1};
    std::vector<long long> cases(std::begin(lengths), std::end(lengths));
    cases.insert(cases.end(), std::begin(negatives), std::end(negatives));
    cases.insert(cases.end(), std::begin(large), std::end(large));
    for (const long long n : cases) {
        TByteWriter out;
        out.Text("n=").Decimal(n).Byte(';');
        EXPECT_EQ(out.View(), "n=" + std::to_string(n) + ";");
    }
    // Every number below 10000 the way the general conversion writes it.
    TByteWriter all;
    std::string expected;
    // This covers every one- to four-digit value, so each digit combination below 10000 is written
    // at least once.
    for (long long n = 0; n < 10000; ++n) {
        all.Decimal(n).Byte(' ');
        expected += std::to_string(n) + " ";
    }
    EXPECT_EQ(all.View(), expected);
}

TEST(ByteWriter, WordsAreLittleEndianAndCutToTheirWidth) {
    TByteWriter out;
    // 0x12345 is wider than 16 bits; the expected bytes 45 23 show that only 0x2345 is kept, low
    // byte first.
    out.Word16(0).Word16(0x1234).Word16(65535).Word16(0x12345);
    EXPECT_EQ(out.View(), std::string("\0\0\x34\x12\xFF\xFF\x45\x23", 8));
    // The same as the fields of one record, between a text and a byte.
    out.Clear();
    // TWord16 inside Fields gives the same cut and byte order as Word16, with no padding between
    // the fields.
    out.Fields(std::string_view("ab"), TWord16{0x1234}, TWord16{0x12345}, '!');
    EXPECT_EQ(out.View(), std::string("ab\x34\x12\x45\x23!", 7));
    out.Clear();
    // 0xFFFFFFFF checks that all four bytes are set, and 1 checks that the three zero high bytes
    // are still written.
    out.Word32(0x12345678).Word32(0xFFFFFFFF).Word32(1);
    EXPECT_EQ(out.View(), std::string("\x78\x56\x34\x12\xFF\xFF\xFF\xFF\x01\0\0\0", 12));
}

// Appends of every kind and size from an empty writer, across many growths, come out
// as the same appends to a string; cleared, it starts again from nothing.
TEST(ByteWriter, GrowsAsItMustAndKeepsWhatItHolds) {
    TByteWriter out;
    for (int round = 0; round < 2; ++round) {
        std::string expected;
        // Three thousand rounds of texts from 0 to 36 bytes force many growths. Because i stays
        // below 3000, i >> 8 is at most 11 and fits one byte.
        for (int i = 0; i < 3000; ++i) {
            const std::string text(static_cast<std::size_t>(i % 37),
                                   static_cast<char>('a' + i % 26));
            out.Text(text).Byte('|').Decimal(-i);
            out.Fields(TWord16{static_cast<unsigned>(i)});
            out.Short(i % 2 ? TShortBytes<12>("0123456789ab") : TShortBytes<12>("xy"));
            expected += text + "|" + std::to_string(-i);
            // These are the low and high bytes of the TWord16 appended above.
            expected += {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
            expected += i % 2 ? "0123456789ab" : "xy";
        }
        ASSERT_EQ(out.Size(), expected.size());
        EXPECT_EQ(out.View(), expected);
        // The second round runs on the same writer after Clear, so any content left over or any
        // wrong size after a growth would show here.
        out.Clear();
        EXPECT_TRUE(out.Empty());
    }
    out.Text("kept");
    // Release hands the content over and leaves the writer empty and still usable, as the next
    // append shows.
    EXPECT_EQ(out.Release(), "kept");
    EXPECT_TRUE(out.Empty());
    EXPECT_EQ(out.Text("again").View(), "again");
    // A three-byte text does not fit TShortBytes<2> and is refused with std::length_error.
    EXPECT_THROW(TShortBytes<2>("abc"), std::length_error);
}

TEST(ByteWriter, EscapedTextIsConvertedAndEscapedInOnePass) {
    // Characters not in the table pass through unchanged, and the newline's empty replacement
    // removes it.
    const TAsciiEscapes escapes = {{'&', "&amp;"}, {'<', "&lt;"}, {'\\', "\\\\"}, {'\n', ""}};
    struct Case {
        std::string Utf8, Written;
    } cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"A&B", "A&amp;B"},
        {"<<&", "&lt;&lt;&amp;"},
        {"&&&&", "&amp;&amp;&amp;&amp;"}, // the most a text can grow
        {"a\\b>", "a\\\\b>"},             // ">" has no escape here
        {"two\nlines", "twolines"},       // an empty replacement drops the character
        {"N\xC3\xBCrnberg & Co", "N\xFCrnberg &amp; Co"},
        {"\xE2\x82\xAC<", "\x80&lt;"},
        {"a\xC3<", "a?&lt;"}, // a truncated sequence does not swallow what follows
        {"\xE4\xB8\xAD&", "?&amp;"},
    };
    // One writer collects every case, checking that escaping appends after earlier content instead
    // of replacing it.
    TByteWriter all;
    std::string expected;
    for (const Case& c : cases) {
        TByteWriter out;
        EXPECT_EQ(out.Escaped(c.Utf8, escapes, Cp1252Byte).View(), c.Written) << c.Utf8;
        all.Escaped(c.Utf8, escapes, Cp1252Byte);
        expected += c.Written;
    }
    EXPECT_EQ(all.View(), expected);
}

TEST(ByteWriter, TextsInACodePageKeepTheirAsciiRuns) {
    struct Case {
        std::string Utf8, Cp1252, Cp437;
    } const cases[] = {
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"Nu\xC3\xB1"
         "ez",
         "Nu\xF1"
         "ez",
         "Nu\xA4"
         "ez"},
        // Runs ending inside and at the end of eight-byte words, and a broken sequence.
        {"0123456789abcdef\xC3\xA9", "0123456789abcdef\xE9", "0123456789abcdef\x82"},
        {"Garc\xC3\xAD"
         "a at 12:00:00 \xC3",
         "Garc\xED"
         "a at 12:00:00 ?",
         "Garc\xA1"
         "a at 12:00:00 ?"},
        {"\xE2\x82\xAC", "\x80", "?"},
    };
    for (const Case& c : cases) {
        TByteWriter out;
        // The same text is converted through both code pages in one writer, with ASCII brackets
        // between, so conversion must leave the bytes around it alone. The euro sign has a CP1252
        // byte but becomes "?" in CP437.
        out.Text("[").InCodePage(c.Utf8, Cp1252Byte).Text("][").InCodePage(c.Utf8, Cp437Byte);
        EXPECT_EQ(out.View(), "[" + c.Cp1252 + "][" + c.Cp437) << c.Utf8;
    }
}

TEST(ByteWriter, AsciiWithoutAByteIsFoundAtEveryPosition) {
    // Lengths 1 to 19 cover texts shorter than, equal to and longer than two eight-byte words,
    // with the marked byte at every position.
    for (std::size_t length = 1; length <= 19; ++length)
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'a');
            EXPECT_TRUE(IsAsciiWithout(text, '\r'));
            text[at] = '\r';
            EXPECT_FALSE(IsAsciiWithout(text, '\r')) << length << " " << at;
            text[at] = '\x80';
            EXPECT_FALSE(IsAsciiWithout(text, '\r')) << length << " " << at;
            text[at] = '\x0C'; // a neighbour of CR
            EXPECT_TRUE(IsAsciiWithout(text, '\r')) << length << " " << at;
            // The text is all ASCII here, since the last change set 0x0C, so the run stops at the
            // appended two-byte sequence; for length 5 the result is 5.
            EXPECT_EQ(AsciiRunEnd(text + "\xC3\xA9", 0), length);
        }
}
