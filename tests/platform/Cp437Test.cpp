#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

TEST(Cp437, ConvertsNamesAndMarksWhatItLacks) {
    const struct {
        const char* Utf8;
        const char* Written;
    } cases[] = {
        {"Lef\xC3\xA8vre", "Lef\x8Avre"}, // è
        {"Nu\xC3\xB1"
         "ez",
         "Nu\xA4"
         "ez"},                              // ñ
        {"Strau\xC3\x9F", "Strau\xE1"},      // ß
        {"\xC3\x98stergaard", "?stergaard"}, // Ø: not in the code page
        {"\xC5\xA0imon", "?imon"},           // Š
        {"\xE2\x82\xAC 5", "? 5"},           // €
        {"Ren\xC3\xA9 M\xC3\xBCller-\xC3\x85str\xC3\xB6m, 12:00:00",
         "Ren\x82 M\x81ller-\x8Fstr\x94m, 12:00:00"},
        {"a\xC3", "a?"},             // cut short
        {"\x80z", "?z"},             // a stray continuation byte
        {"\xF0\x9F\x98\x80!", "?!"}, // beyond the basic plane
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCp437(c.Utf8), c.Written) << c.Utf8;
}

// Every byte beyond ASCII as the system's own table reads it comes back as that byte.
TEST(Cp437, MatchesTheSystemTableForEveryByte) {
    iconv_t converter = iconv_open("UTF-8", "CP437");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "no CP437 table in iconv";
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
        const std::string utf8(out, outPtr);
        EXPECT_EQ(ToCp437(utf8), std::string(1, static_cast<char>(b))) << std::hex << b;
    }
    iconv_close(converter);
}
