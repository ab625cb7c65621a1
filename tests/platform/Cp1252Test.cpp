#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsLatinAndWindowsExtras) {
    EXPECT_EQ(ToCp1252("plain"), "plain");
    EXPECT_EQ(ToCp1252("Ren\xC3\xA9"), "Ren\xE9"); // é
    EXPECT_EQ(ToCp1252("\xE2\x82\xAC"), "\x80");   // €
    EXPECT_EQ(ToCp1252("\xE2\x80\x9C"
                       "x"),
              "\x93x");                           // left double quote
    EXPECT_EQ(ToCp1252("\xE4\xB8\xAD"), "?");     // CJK: not in the code page
    EXPECT_EQ(ToCp1252("\xF0\x9F\x98\x80"), "?"); // emoji
    EXPECT_EQ(ToCp1252("a\xC3"), "a?");           // truncated sequence
    EXPECT_EQ(ToCp1252("\x80z"), "?z");           // stray continuation byte
    // Long ASCII runs around the others, ending inside and at the end of eight-byte words.
    EXPECT_EQ(ToCp1252("Visits of Nu\xC3\xB1"
                       "ez and Garc\xC3\xAD"
                       "a at 12:00:00"),
              "Visits of Nu\xF1"
              "ez and Garc\xED"
              "a at 12:00:00");
    EXPECT_EQ(ToCp1252("0123456789abcdef\xC3\xA9"), "0123456789abcdef\xE9");
}

TEST(Cp1252, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b < 0x80 || b > 0x9F || (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D))
            all += static_cast<char>(b);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

// Each byte from 0x80 to 0x9F pinned to its own character both ways: a round trip cannot
// see two entries swapped (the typographic quotes, say), this can.
TEST(Cp1252, EveryByteOfTheWindowsRangeIsItsOwnCharacter) {
    struct TByte {
        unsigned char Code;
        const char* Utf8; // nullptr: a byte the code page leaves undefined
    } const bytes[] = {
        // clang-format off
        {0x80, "\xE2\x82\xAC"}, // U+20AC
        {0x81, nullptr},
        {0x82, "\xE2\x80\x9A"}, // U+201A
        {0x83, "\xC6\x92"}, // U+0192
        {0x84, "\xE2\x80\x9E"}, // U+201E
        {0x85, "\xE2\x80\xA6"}, // U+2026
        {0x86, "\xE2\x80\xA0"}, // U+2020
        {0x87, "\xE2\x80\xA1"}, // U+2021
        {0x88, "\xCB\x86"}, // U+02C6
        {0x89, "\xE2\x80\xB0"}, // U+2030
        {0x8A, "\xC5\xA0"}, // U+0160
        {0x8B, "\xE2\x80\xB9"}, // U+2039
        {0x8C, "\xC5\x92"}, // U+0152
        {0x8D, nullptr},
        {0x8E, "\xC5\xBD"}, // U+017D
        {0x8F, nullptr},
        {0x90, nullptr},
        {0x91, "\xE2\x80\x98"}, // U+2018
        {0x92, "\xE2\x80\x99"}, // U+2019
        {0x93, "\xE2\x80\x9C"}, // U+201C
        {0x94, "\xE2\x80\x9D"}, // U+201D
        {0x95, "\xE2\x80\xA2"}, // U+2022
        {0x96, "\xE2\x80\x93"}, // U+2013
        {0x97, "\xE2\x80\x94"}, // U+2014
        {0x98, "\xCB\x9C"}, // U+02DC
        {0x99, "\xE2\x84\xA2"}, // U+2122
        {0x9A, "\xC5\xA1"}, // U+0161
        {0x9B, "\xE2\x80\xBA"}, // U+203A
        {0x9C, "\xC5\x93"}, // U+0153
        {0x9D, nullptr},
        {0x9E, "\xC5\xBE"}, // U+017E
        {0x9F, "\xC5\xB8"}, // U+0178
        // clang-format on
    };
    for (const TByte& b : bytes) {
        SCOPED_TRACE(static_cast<int>(b.Code));
        const std::string byte(1, static_cast<char>(b.Code));
        if (b.Utf8) {
            EXPECT_EQ(ToCp1252(b.Utf8), byte);
            EXPECT_EQ(FromCp1252(byte), b.Utf8);
        } else {
            // Read as "?", and the C1 control of that number is not written as the byte.
            EXPECT_EQ(FromCp1252(byte), "?");
            const std::string c1 = {static_cast<char>(0xC2), static_cast<char>(b.Code)};
            EXPECT_EQ(ToCp1252(c1), "?");
        }
    }
}
