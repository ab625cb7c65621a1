/*
 * Table-driven tests fix the behaviour of the text helpers: trimming blanks only, splitting a
 * delimited list one field at a time, ending a path in exactly one '/', and turning a typed name
 * into a file name. Each row pairs an input with its exact output, and a failing row prints its
 * input in quotes.
 */
#include "config/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

struct TTextCase {
    std::string In;
    std::string Out;
};

TEST(TextHelpers, TrimSpacesDropsOnlyBlanks) {
    const TTextCase cases[] = {
        {"   ", ""}, {"", ""}, {"  a b  ", "a b"}, {"a\t", "a\t"}, {"\t a ", "\t a"},
    };
    for (const TTextCase& c : cases)
        EXPECT_EQ(TrimSpaces(c.In), c.Out) << '"' << c.In << '"';
}

TEST(TextHelpers, RightTrimKeepsLeadingBlanks) {
    const TTextCase cases[] = {{"  a  ", "  a"}, {"   ", ""}, {"", ""}, {"a\t ", "a\t"}};
    for (const TTextCase& c : cases)
        EXPECT_EQ(RightTrim(c.In), c.Out) << '"' << c.In << '"';
}

TEST(TextHelpers, SplitFirstWalksADelimitedList) {
    struct Case {
        std::string Text;
        std::string Delimiter;
        std::string Head;
        std::string Rest;
    } cases[] = {
        {" A1B2 = Front Desk ", "=", "A1B2", "Front Desk"},
        {"abc", ",", "abc", ""},
        {"a,,b", ",", "a", ",b"},
        {"", ",", "", ""},
        {"   ", ",", "", ""},
        {" x :: y ", "::", "x", "y"},
        {",b", ",", "", "b"},
    };
    for (Case& c : cases) {
        std::string text = c.Text;
        // head starts as "stale" so that the empty cases show SplitFirst overwrites it rather than
        // leaving it alone.
        std::string head = "stale";
        SplitFirst(text, c.Delimiter, head);
        EXPECT_EQ(head, c.Head) << '"' << c.Text << '"';
        EXPECT_EQ(text, c.Rest) << '"' << c.Text << '"';
    }

    std::string list = "one, two ,three";
    std::string head;
    std::vector<std::string> fields;
    // Each call removes the first field and its delimiter. With no delimiter left, the whole
    // trimmed rest becomes head and list empties, which ends the loop: "one, two ,three" gives
    // one, then two, then three.
    while (!list.empty()) {
        SplitFirst(list, ",", head);
        fields.push_back(head);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(TextHelpers, WithTrailingBackslashEndsInOneDelimiter) {
    const TTextCase cases[] = {
        {"/club/data//", "/club/data/"},
        {"/club", "/club/"},
        {"", "/"},
        {"   ", "/"},
        {"///", "/"},
        {" \t/club/data \r\n", "/club/data/"},
        {"club data", "club data/"},
    };
    for (const TTextCase& c : cases)
        EXPECT_EQ(WithTrailingBackslash(c.In), c.Out) << '"' << c.In << '"';
}

TEST(TextHelpers, SafeFileNameReplacesPathCharacters) {
    // The rows show a right trim before replacement: " Front Desk/2: " loses its last blank, then
    // the leading blank, the inner blank, '/' and ':' each become '_'.
    const TTextCase cases[] = {
        {" Front Desk/2: ", "_Front_Desk_2_"},
        {"a\\b", "a_b"},
        {"   ", ""},
        {"Desk\t", "Desk\t"},
    };
    for (const TTextCase& c : cases)
        EXPECT_EQ(SafeFileName(c.In), c.Out) << '"' << c.In << '"';
}

} // namespace
