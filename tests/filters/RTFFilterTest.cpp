/*
 * Tests the RTF filter's exact output bytes: each test places texts at twip positions through
 * Placement.h's helpers, exports them and compares the file or its body with the expected control
 * words. SetUp installs a fixed text measurer so that widths and line heights are predictable, and
 * TearDown removes it. Export writes a whole file and reads it back, and Body cuts that file down
 * to one page's rows. TRowFilter reaches the protected row writer to place items of exact sizes.
 */
#include "filters/RTFFilter.h"
#include "tests/filters/Placement.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Every character is 10 pixels wide and every line 16 pixels high: a line is 239 twips
// high, a text of one character 149 twips wide, of two characters 299.
class RTFFilterTest : public ::testing::Test {
protected:
    // The measurer must be set before any export, since every line height and text width in the
    // expected strings comes from its 10 by 16 pixels.
    void SetUp() override { SetTextMeasurer(&Fixed); }
    // Cleared so that tests run after this fixture do not inherit its measurer.
    void TearDown() override { SetTextMeasurer(nullptr); }
    std::string File() const { return (Dir / "out.rtf").string(); }
    std::string Export(const std::vector<TTestPage>& pages, int width = A4Width,
                       int height = A4Height) {
        TRTFFilter filter(File());
        ExportPages(filter, pages, width, height);
        return ReadFileBytes(File());
    }
    // The document's body: after the line of tables and page settings, before the
    // closing brace; the page break of the one page left out.
    std::string Body(const TTestPage& page) {
        const std::string document = Export({page});
        // The first line holds the font and colour tables and the paper settings; the body starts
        // after its CRLF.
        const size_t from = document.find("\r\n") + 2;
        const std::string pageEnd = "\\pard \\page \r\n}\r\n";
        EXPECT_EQ(document.substr(document.size() - pageEnd.size()), pageEnd);
        return document.substr(from, document.size() - pageEnd.size() - from);
    }

    TFixedTextMeasurer Fixed{10, 16};
    TFontSpec Times{"Times New Roman", 12};
    TFontSpec Arial; // Arial 10, black
    TTempDir Dir;
    const std::int32_t Margin = 141; // twips
};

const std::string Opening = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720";

TEST_F(RTFFilterTest, WholeDocument) {
    const std::string document =
        Export({{{Tw(Margin), Tw(Margin), "Plain", &Times},
                 {Tw(Margin + 1000), Tw(Margin + 239 + 100), "Arial", &Arial}},
                {{Tw(Margin), Tw(Margin), "Two", &Times}}});
    // Tab stops are relative to the left margin, so the text at Margin+1000 gets \tx1000; the
    // spacer of 100 is the gap between the first row's bottom at Margin+239 and the second row's
    // top. The A4 paper of 2100 by 2970 is written as 11905 by 16837 twips.
    EXPECT_EQ(document, Opening +
                            "{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fnil Arial;}}"
                            "{\\colortbl;\\red000\\green000\\blue000;}"
                            "\\paperw11905\\paperh16837\\margl141\\margr141\\margt141\\margb141\r\n"
                            // at the top margin: no spacer; default font: no control words
                            "\\sl-239 Plain\\par \\pard \r\n"
                            "\\pard\\sl-100\\par \r\n"
                            "\\sl-239\\tx1000\\tab \\f1 \\fs20 Arial\\plain \\par \\pard \r\n"
                            "\\pard \\page \r\n"
                            "\\sl-239 Two\\par \\pard \r\n"
                            "\\pard \\page \r\n"
                            "}\r\n");
}

TEST_F(RTFFilterTest, LetterPaperIsWrittenSinceItMissesTheDefaultByATwip) {
    const std::string document =
        Export({{{Tw(Margin), Tw(Margin), "x", &Times}}}, LetterWidth, LetterHeight);
    // Letter's 2159 by 2794 becomes 12239 by 15839 twips, one twip under 12240 by 15840, and still
    // appears in the settings line.
    EXPECT_EQ(document.substr(0, document.find("\r\n")),
              Opening + "{\\fonttbl{\\f0\\fnil Times New Roman;}}"
                        "{\\colortbl;\\red000\\green000\\blue000;}"
                        "\\paperw12239\\paperh15839\\margl141\\margr141\\margt141\\margb141");
}

// Reaches the row writer directly, to place items of exact twip sizes that no measured
// text has.
class TRowFilter : public TRTFFilter {
public:
    using TRTFFilter::BeginPage;
    using TRTFFilter::TRTFFilter;
    using TRTFFilter::WriteBand;
    // Returns the filter's own Body member, the rows written so far, not the fixture's Body
    // method.
    const std::string& Collected() const { return Body; }
};

TEST_F(RTFFilterTest, WorkedRow) {
    TRowFilter filter(File());
    filter.BeginExport(A4Width, A4Height, Arial);
    TReportItem left, right;
    for (TReportItem* item : {&left, &right}) {
        item->Top = Tw(Margin + 300);
        item->Height = Tw(230);
        item->Font = &Arial;
    }
    left.Left = Tw(Margin);
    left.Width = Tw(400);
    left.Text = "First";
    right.Left = Tw(Margin + 5000);
    right.Width = Tw(600);
    right.Alignment = TTextAlignment::Right;
    right.Text = "Second";
    // BeginPage puts the position at the top margin, so the spacer before the row is the 300 twips
    // down to its top, and the row's line spacing is its 230-twip item height rather than a
    // measured one.
    filter.BeginPage();
    filter.WriteBand({&left, &right});
    EXPECT_EQ(filter.Collected(), "\\pard\\sl-300\\par \r\n"
                                  "\\sl-230\\tqr\\tx5000"
                                  "\\f1 \\fs20 First\\plain "
                                  "\\tab \\f1 \\fs20 Second\\plain "
                                  "\\par \\pard \r\n");
    // Closes the export that the test opened with BeginExport.
    filter.EndExport();
}

TEST_F(RTFFilterTest, TabStopsComeFromPositionsRightOfTheMargin) {
    struct Case {
        const char* Name;
        TTestPage Row;
        std::string Written;
    } cases[] = {
        {"left-aligned at and left of the margin: no stops",
         {{Tw(Margin - 100), Tw(Margin), "b", &Times}, {Tw(Margin), Tw(Margin), "a", &Times}},
         "\\sl-239 ba"},
        {"right-aligned: a right stop where the text ends",
         {{Tw(Margin + 1000), Tw(Margin), "rr", &Times, TTextAlignment::Right}},
         "\\sl-239\\tqr\\tx1000\\tab rr"},
        {"right-aligned at the margin: still a right stop and a tab",
         {{Tw(Margin), Tw(Margin), "r", &Times, TTextAlignment::Right}},
         "\\sl-239\\tqr\\tx0\\tab r"},
        {"centred: a centre stop where the text's middle is",
         {{Tw(Margin + 1000), Tw(Margin), "cc", &Times, TTextAlignment::Center}},
         "\\sl-239\\tqc\\tx1000\\tab cc"},
        {"every text after the first tabbed one is tabbed; the last stop is delimited",
         {{Tw(Margin), Tw(Margin), "a", &Times},
          {Tw(Margin + 500), Tw(Margin), "b", &Times},
          {Tw(Margin + 2000), Tw(Margin), "c", &Times, TTextAlignment::Right}},
         "\\sl-239\\tx500\\tqr\\tx2000 a\\tab b\\tab c"},
        {"a text that begins with a digit stays apart from the line spacing",
         {{Tw(Margin), Tw(Margin), "12345", &Times}},
         "\\sl-239 12345"},
    };
    // The first case shows that texts are written left to right by position: b, placed left of a,
    // comes first. The last case shows that the space ending \sl-239 keeps the digits from running
    // into its number.
    for (const Case& c : cases)
        EXPECT_EQ(Body(c.Row), c.Written + "\\par \\pard \r\n") << c.Name;
}

// The second row overlaps the first and is written without a spacer. The third row's spacer of 20
// is measured from 380, not from 300+239, so an overlapping row leaves the position where it was.
TEST_F(RTFFilterTest, OverlappingRowKeepsThePosition) {
    // The first row reaches 380 twips; the second starts at 300, the third at 400.
    EXPECT_EQ(Body({{Tw(Margin), Tw(Margin), "a", &Times},
                    {Tw(Margin), Tw(300), "b", &Times},
                    {Tw(Margin), Tw(400), "c", &Times}}),
              "\\sl-239 a\\par \\pard \r\n"
              "\\sl-239 b\\par \\pard \r\n"
              "\\pard\\sl-20\\par \r\n"
              "\\sl-239 c\\par \\pard \r\n");
}

TEST_F(RTFFilterTest, FontsColoursAndStylesGetControlWords) {
    const TFontSpec red{"Times New Roman", 12, false, false, false, false, 0x000000FF};
    const TFontSpec white{"Times New Roman", 12, false, false, false, false, clWhite};
    const TFontSpec styled{"ARIAL", 9, true, true, true};
    const TFontSpec lowerTimes{"times new roman", 12};
    const TColor green = 0x0000FF00;
    std::int32_t top = Margin;
    auto row = [&](const char* text, const TFontSpec& font, TColor background = clWhite) {
        const TPlacedText placed{Tw(Margin),           Tw(top),   text, &font,
                                 TTextAlignment::Left, background};
        top += 239;
        return placed;
    };
    const TTestPage page = {row("arial", Arial),        row("red", red),
                            row("green", Times, green), row("again", red),
                            row("white", white),        row("both", Arial, 0xFF),
                            row("styled", styled),      row("lower", lowerTimes)};
    const std::string document = Export({page});
    // Colour 1 is black; red and green take entries 2 and 3 in order of first use, and later uses
    // such as "again" and the red background of "both" reuse entry 2. ARIAL shares the Arial
    // entry, so font names match regardless of case.
    EXPECT_NE(document.find("{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fnil Arial;}}"
                            "{\\colortbl;\\red000\\green000\\blue000;\\red255\\green000\\blue000;"
                            "\\red000\\green255\\blue000;}"),
              std::string::npos);
    // The white-coloured font is written without control words or \plain, like the default font.
    // Sizes are in half points, so 10 gives \fs20 and 9 gives \fs18; "lower" still gets \f0 and
    // \plain.
    const std::string lines[] = {
        "\\sl-239\\f1 \\fs20 arial\\plain \\par",
        "\\sl-239\\cf2 red\\plain \\par",
        "\\sl-239\\cb3 green\\plain \\par",
        "\\sl-239\\cf2 again\\plain \\par",
        "\\sl-239 white\\par",
        "\\sl-239\\f1 \\cb2 \\fs20 both\\plain \\par",
        "\\sl-239\\f1 \\fs18 \\i \\b \\ul styled\\plain \\par",
        "\\sl-239\\f0 lower\\plain \\par",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        // Each line is searched from where the previous one was found, so the lines must appear in
        // this order.
        at = document.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
}

TEST_F(RTFFilterTest, TextsAreWrittenInWindows1252) {
    // The UTF-8 input for ë and the euro sign comes out as the single Windows-1252 bytes EB and
    // 80.
    EXPECT_EQ(Body({{Tw(Margin), Tw(Margin), "Zo\xC3\xAB \xE2\x82\xAC", &Times}}),
              "\\sl-239 Zo\xEB \x80\\par \\pard \r\n");
}

TEST_F(RTFFilterTest, BackslashesAndBracesInTextsAreEscaped) {
    // Each backslash and brace gets a backslash before it, so that RTF does not read it as a
    // control word or a group.
    EXPECT_EQ(Body({{Tw(Margin), Tw(Margin), "a\\b{c}", &Times}}),
              "\\sl-239 a\\\\b\\{c\\}\\par \\pard \r\n");
}

TEST_F(RTFFilterTest, NameAndExtension) {
    // An empty file name is enough here because nothing is exported.
    TRTFFilter filter("");
    EXPECT_EQ(filter.DisplayName(), "RTF File");
    EXPECT_EQ(filter.DefaultExtension(), "RTF");
}

} // namespace
