/*
 * Pins down three string helpers used by the filters: replacement that never rescans text it has
 * already written, the byte order HtmlColor reads a colour in, and page-numbered file names.
 */
#include "filters/FilterHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

TEST(FilterHelpers, ReplaceAllSearchesOnlyTheOriginalText) {
    EXPECT_EQ(ReplaceAll("a\r\nb\r\n", "\r\n", " "), "a b ");
    // Matching resumes after each replaced span: "aaa" gives "ba", and "aXa" to "aaXaa" does not
    // loop on its own output.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("x(y)", "(", "\\("), "x\\(y)");
    EXPECT_EQ(ReplaceAll("aXa", "a", "aa"), "aaXaa");
    EXPECT_EQ(ReplaceAll("abc", "b", ""), "ac");
    EXPECT_EQ(ReplaceAll("", "b", "c"), "");
}

TEST(FilterHelpers, HtmlColorIsRedGreenBlue) {
    EXPECT_EQ(HtmlColor(0x00FFFFFF), "#FFFFFF");
    EXPECT_EQ(HtmlColor(0x000000FF), "#FF0000");
    // The low byte becomes the first pair: 0x00123456 gives #563412.
    EXPECT_EQ(HtmlColor(0x00123456), "#563412");
    EXPECT_EQ(HtmlColor(0xFF000005), "#FFFFFF"); // system window colour
}

TEST(FilterHelpers, NumberedFileName) {
    EXPECT_EQ(NumberedFileName("/out/week.htm", 3, true), "/out/week0003.htm");
    // Without the path flag only the file name comes back, with the page number as four digits
    // before the extension.
    EXPECT_EQ(NumberedFileName("/out/week.htm", 3, false), "week0003.htm");
    EXPECT_EQ(NumberedFileName("report", 12, false), "report0012");
}
