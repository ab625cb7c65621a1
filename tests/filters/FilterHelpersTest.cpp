#include "filters/FilterHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

TEST(FilterHelpers, Word16IsLittleEndian) {
    EXPECT_EQ(Word16(0), std::string("\0\0", 2));
    EXPECT_EQ(Word16(0x1234), "\x34\x12");
    EXPECT_EQ(Word16(65535), "\xFF\xFF");
}

TEST(FilterHelpers, ReplaceAllSearchesOnlyTheOriginalText) {
    EXPECT_EQ(ReplaceAll("a\r\nb\r\n", "\r\n", " "), "a b ");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("x(y)", "(", "\\("), "x\\(y)");
    EXPECT_EQ(ReplaceAll("aXa", "a", "aa"), "aaXaa");
    EXPECT_EQ(ReplaceAll("abc", "b", ""), "ac");
    EXPECT_EQ(ReplaceAll("", "b", "c"), "");
}

TEST(FilterHelpers, HtmlColorIsRedGreenBlue) {
    EXPECT_EQ(HtmlColor(0x00FFFFFF), "#FFFFFF");
    EXPECT_EQ(HtmlColor(0x000000FF), "#FF0000");
    EXPECT_EQ(HtmlColor(0x00123456), "#563412");
    EXPECT_EQ(HtmlColor(0xFF000005), "#FFFFFF"); // system window colour
}

TEST(FilterHelpers, NumberedFileName) {
    EXPECT_EQ(NumberedFileName("/out/week.htm", 3, true), "/out/week0003.htm");
    EXPECT_EQ(NumberedFileName("/out/week.htm", 3, false), "week0003.htm");
    EXPECT_EQ(NumberedFileName("report", 12, false), "report0012");
}

TEST(FilterHelpers, NumbersAndTextsMakeOneLine) {
    std::string out = "x=";
    AppendNumber(out, -42);
    EXPECT_EQ(out, "x=-42");
    TLineBuilder line;
    line << "<TD WIDTH=" << 0 << " HEIGHT=" << -7 << ">" << 2147483647LL;
    EXPECT_EQ(line.View(), "<TD WIDTH=0 HEIGHT=-7>2147483647");
    TLineBuilder full;
    const std::string long_text(TLineBuilder::Capacity - 2, 'a');
    full << long_text << 12;
    EXPECT_EQ(full.View().size(), TLineBuilder::Capacity);
    EXPECT_THROW(full << "b", std::length_error);
    EXPECT_THROW(full << 1, std::length_error);
}

TEST(FilterHelpers, DecimalNumbersAtEveryLength) {
    const long long lengths[] = {0,   1,   9,    10,   42,   99,    100,
                                 101, 999, 1000, 1055, 9999, 10000, 12345};
    const long long negatives[] = {-1, -9, -10, -9999, -10000, -2147483648LL};
    const long long large[] = {100000, 2147483647LL, 9223372036854775807LL,
                               -9223372036854775807LL - 1};
    std::vector<long long> cases(std::begin(lengths), std::end(lengths));
    cases.insert(cases.end(), std::begin(negatives), std::end(negatives));
    cases.insert(cases.end(), std::begin(large), std::end(large));
    for (const long long n : cases) {
        const std::string expected = std::to_string(n);
        char text[DecimalRoom + 1];
        std::memset(text, '#', sizeof text);
        char* end = WriteDecimal(text, n);
        EXPECT_EQ(std::string(text, end), expected);
        EXPECT_EQ(text[DecimalRoom], '#'); // nothing past the room it was given
        std::string appended = "n=";
        AppendNumber(appended, n);
        EXPECT_EQ(appended, "n=" + expected);
        TLineBuilder line;
        line << "n=" << n;
        EXPECT_EQ(line.View(), "n=" + expected);
    }
    // Every number below 10000 the way the general conversion writes it.
    for (long long n = 0; n < 10000; ++n) {
        char text[DecimalRoom];
        ASSERT_EQ(std::string(text, WriteDecimal(text, n)), std::to_string(n));
    }
}
