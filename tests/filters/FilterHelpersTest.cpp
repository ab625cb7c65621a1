#include "filters/FilterHelpers.h"

#include <gtest/gtest.h>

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
