/*
 * Exports test pages through the HTML and CSS2 web page filters and compares the written page
 * files byte for byte or by searching them. The fixture installs a fixed-width text measurer, so
 * every text's cell size follows from its length. It then runs ExportPages on an HTML or CSS2
 * filter over a temporary directory and reads RPT0001.HTM or the other page files back. The HTML
 * filter lays each row out as a table of spacer and text cells. The CSS2 filter writes absolutely
 * placed DIV blocks inside one cell. The tests cover page naming, navigation links, fonts,
 * backgrounds, escaping, very large pages and a page file that cannot be created.
 */
#include "filters/CSS2Filter.h"
#include "filters/ExportError.h"
#include "filters/ExportOptions.h"
#include "filters/HTMLFilter.h"
#include "tests/filters/Placement.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace fs = std::filesystem;

// Exact start of every page when no title is set; its TD rule describes the same black plain Arial
// 10 whose cells the style tests expect to carry no STYLE attribute.
const std::string Head =
    "<HTML>\r\n<TITLE></TITLE>\r\n"
    "<HEAD>\r\n"
    "<STYLE TYPE=\"text/css\">\r\n"
    "<!--\r\n"
    "  TD { font-size: 10pt; font-family: Arial, sans-serif; white-space: nowrap }\r\n"
    "-->\r\n"
    "</STYLE>\r\n"
    "</HEAD>\r\n"
    "<BODY LEFTMARGIN=0 TOPMARGIN=0>\r\n";
// Opens each row table; the spacer and text cells of every row below add up to this 793, e.g. 50 +
// 49 + 287 + 29 + 378 in the first layout test.
const std::string Table = "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=793>\r\n";
// Ends every page; HTMLRows cuts at its last occurrence.
const std::string PageEnd = "</BODY>\r\n</HTML>\r\n";

// Every character is 10 pixels wide and 16 high; through micrometres and back a text
// of n characters comes out 10n - 1 pixels wide and 15 high.
class WebPageFilterTest : public ::testing::Test {
protected:
    // Every test measures with Fixed; TearDown sets the measurer back to null so nothing keeps
    // pointing at this fixture's member once it is gone.
    void SetUp() override { SetTextMeasurer(&Fixed); }
    void TearDown() override { SetTextMeasurer(nullptr); }
    // The name the user chose; page files are written beside it, in Dir.
    std::string Chosen() const { return (Dir / "week.htm").string(); }
    std::string Page(const std::string& name) const { return ReadFileBytes(Dir / name); }
    // The rows of a one-page HTML export: what lies between the page head and its end.
    std::string HTMLRows(const std::vector<TTestPage>& pages) {
        THTMLFilter filter(Chosen());
        ExportPages(filter, pages);
        std::string page = Page("RPT0001.HTM");
        // rfind with a start position of 0 only looks at position 0, so this checks that the page
        // starts with Head.
        EXPECT_EQ(page.rfind(Head, 0), 0u);
        // Returns everything from just after Head up to the last PageEnd, i.e. the row tables
        // alone.
        return page.substr(Head.size(), page.rfind(PageEnd) - Head.size());
    }
    std::string CSS2Blocks(const std::vector<TTestPage>& pages) {
        TCSS2Filter filter(Chosen());
        ExportPages(filter, pages);
        std::string page = Page("RPT0001.HTM");
        // From the first block up to the cell's closing tags, so the result keeps the CRLF after
        // the last DIV.
        const size_t from = page.find("<DIV");
        return page.substr(from, page.find("</TD></TABLE>") - from);
    }

    TFixedTextMeasurer Fixed{10, 16};
    TFontSpec Arial; // Arial 10, black, no style
    // A fresh directory per test; the chosen name and every page file live in it.
    TTempDir Dir;
};

// One naming setup: the format by name, whether pages are named after the chosen file, and the
// expected names of pages one to four.
struct TNamingCase {
    const char* Format;
    bool UseFileName;
    std::vector<std::string> Names; // pages 1 to 4
};

class WebPageNamingTest : public WebPageFilterTest,
                          public ::testing::WithParamInterface<TNamingCase> {};

TEST_P(WebPageNamingTest, ThreePagesLinkToTheirNeighboursAndTheLastToNoneAfterIt) {
    const TNamingCase& c = GetParam();
    // Any Format other than HTML selects the CSS2 filter.
    const bool html = std::string(c.Format) == "HTML";
    THTMLFilterOptions htmlOptions;
    TCSS2FilterOptions css2Options;
    // Both option sets get the flag; only the one that matches the format reaches a filter.
    htmlOptions.UseFileName = css2Options.UseFileName = c.UseFileName;
    std::unique_ptr<TExportFilter> filter;
    if (html)
        filter = std::make_unique<THTMLFilter>(Chosen(), htmlOptions);
    else
        filter = std::make_unique<TCSS2Filter>(Chosen(), css2Options);

    // A page left by an earlier, longer export: the last page must not lead to it.
    WriteFileBytes(Dir / c.Names[3], "stale");
    const TTestPage page = {{Px(10), Px(10), "text", &Arial}};
    // Three identical pages, so the files differ only in their navigation lines.
    ExportPages(*filter, {page, page, page});

    const std::string& n1 = c.Names[0];
    const std::string& n2 = c.Names[1];
    const std::string& n3 = c.Names[2];
    // Pages go beside the chosen name, but no file of that name is created.
    EXPECT_FALSE(fs::exists(Chosen()));
    const std::string line = "<H1><B><P ALIGN=CENTER>";
    // Page 1 links only forward, page 2 both ways and page 3 only back, even though a fourth page
    // file exists; the captions &gt&gt and &lt&lt carry no semicolon.
    const std::string expected[] = {line + "<A HREF=\"" + n2 + "\">&gt&gt</A></B></H1>",
                                    line + "<A HREF=\"" + n1 + "\">&lt&lt</A> <A HREF=\"" + n3 +
                                        "\">&gt&gt</A></B></H1>",
                                    line + "<A HREF=\"" + n2 + "\">&lt&lt</A></B></H1>"};
    // Only each file's tail is compared: its navigation line followed directly by PageEnd.
    for (int i = 0; i < 3; ++i) {
        const std::string page = Page(c.Names[i]);
        const std::string tail = expected[i] + PageEnd;
        // Guards the substr below against a page shorter than the expected tail.
        ASSERT_GE(page.size(), tail.size()) << c.Names[i];
        EXPECT_EQ(page.substr(page.size() - tail.size()), tail) << c.Names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothFormats, WebPageNamingTest,
    ::testing::Values(
        TNamingCase{"HTML", false, {"RPT0001.HTM", "RPT0002.HTM", "RPT0003.HTM", "RPT0004.HTM"}},
        TNamingCase{"HTML", true, {"week0001.htm", "week0002.htm", "week0003.htm", "week0004.htm"}},
        TNamingCase{"CSS2", false, {"RPT0001.HTM", "RPT0002.HTM", "RPT0003.HTM", "RPT0004.HTM"}},
        TNamingCase{
            "CSS2", true, {"week0001.htm", "week0002.htm", "week0003.htm", "week0004.htm"}}),
    [](const auto& info) {
        // Gives test names such as HTMLChosen and CSS2RPT; gtest needs them unique and made of
        // letters, digits and underscores.
        return std::string(info.param.Format) + (info.param.UseFileName ? "Chosen" : "RPT");
    });

TEST_F(WebPageFilterTest, NamesAndExtensions) {
    // Empty file names are enough, since these calls only ask the filters about their names.
    THTMLFilter html("");
    TCSS2Filter css2("");
    EXPECT_EQ(html.DisplayName(), "HTML File");
    EXPECT_EQ(html.DefaultExtension(), "HTM");
    EXPECT_EQ(css2.DisplayName(), "CSS2 File");
    EXPECT_EQ(css2.DefaultExtension(), "HTM");
    // Page numbers are zero-padded to four digits: page 12 becomes RPT0012.HTM.
    EXPECT_EQ(css2.PageFileName(12), "RPT0012.HTM");
}

// A right-aligned or centred text's cell starts left of its anchor by the text's width or
// half of it, so that the text ends at its anchor or is centred on it.
TEST_F(WebPageFilterTest, HTMLPageLaysEveryRowOutAsATable) {
    const TFontSpec timesBold{"Times New Roman", 10, true};
    THTMLFilter filter(Chosen());
    // Hello at x 50 and Mid centred on 400 share y 40, so they share a row. World, right-aligned
    // at 300, is at y 60, below the 55 where that row ends, so it starts a second table.
    ExportPages(filter, {{{Px(50), Px(40), "Hello", &Arial},
                          {Px(400), Px(40), "Mid", &Arial, TTextAlignment::Center},
                          {Px(300), Px(60), "World", &timesBold, TTextAlignment::Right}}});
    // Worked: Mid is 29 wide and centred on 400, so it starts at 386 = 50 + 49 + 287 and the row
    // closes with a spacer of 793 - 415 = 378. The second table's spacer row is 60 - 55 = 5 high,
    // and World starts at 300 - 49 = 251.
    EXPECT_EQ(Page("RPT0001.HTM"),
              Head + Table + "<TR><TD HEIGHT=40></TD>\r\n" +
                  "<TR VALIGN=TOP><TD WIDTH=50></TD><TD WIDTH=49 HEIGHT=15>Hello</TD>"
                  "<TD WIDTH=287></TD><TD WIDTH=29 HEIGHT=15 ALIGN=CENTER>Mid</TD>"
                  "<TD WIDTH=378></TD>\r\n</TABLE>\r\n" +
                  Table + "<TR><TD HEIGHT=5></TD>\r\n" +
                  "<TR VALIGN=TOP><TD WIDTH=251></TD><TD WIDTH=49 HEIGHT=15 ALIGN=RIGHT "
                  "STYLE=\"font-size: 10pt; font-family: Times New Roman; color: #000000; "
                  "font-weight: bold;\">World</TD><TD WIDTH=493></TD>\r\n</TABLE>\r\n" +
                  PageEnd);
}

TEST_F(WebPageFilterTest, CSS2PagePlacesBlocksInArrivalOrder) {
    // Going by the style cases, the fields after the size are bold, italic, underline, strike-out
    // and colour; the colour keeps red in its low byte, so 0x000000FF is written #FF0000.
    const TFontSpec loud{"Courier New", 12, true, true, true, false, 0x000000FF};
    TCSS2Filter filter(Chosen());
    // The blocks arrive out of position order; the expected z-index runs 1 to 4 in that arrival
    // order, not sorted by left or top.
    ExportPages(filter, {{{Px(300), Px(40), "Right", &Arial, TTextAlignment::Right},
                          {Px(50), Px(40), "Left", &Arial},
                          {Px(400), Px(40), "Mid", &loud, TTextAlignment::Center, clBlack},
                          {Px(50), Px(100), "Next", &Arial}}});
    const std::string block = "<DIV STYLE=\"position: absolute;";
    // A single cell 1122 high holds every block. Mid is 12pt, but the fixed measurer still makes
    // it 29 wide, so it starts at 386, just as in the HTML test.
    EXPECT_EQ(Page("RPT0001.HTM"),
              Head + Table + "<TR><TD HEIGHT=1122>" + block +
                  "left: 251px;top: 40px;width: 49px;height: 15px;z-index: 1;"
                  "text-align: right;font-size: 10pt;font-family: Arial;color: #000000;\">"
                  "Right</DIV>\r\n" +
                  block +
                  "left: 50px;top: 40px;width: 39px;height: 15px;z-index: 2;"
                  "font-size: 10pt;font-family: Arial;color: #000000;\">Left</DIV>\r\n" +
                  block +
                  "left: 386px;top: 40px;width: 29px;height: 15px;z-index: 3;"
                  "background-color: #000000;text-align: center;font-size: 12pt;"
                  "font-family: Courier New;color: #FF0000;font-style: italic;"
                  "font-weight: bold;text-decoration: underline;\">Mid</DIV>\r\n" +
                  block +
                  "left: 50px;top: 100px;width: 39px;height: 15px;z-index: 4;"
                  "font-size: 10pt;font-family: Arial;color: #000000;\">Next</DIV>\r\n" +
                  "</TD></TABLE>\r\n" + PageEnd);
}

TEST_F(WebPageFilterTest, HTMLStyleOnlyForFontsOtherThanBlackPlainArial10) {
    // Only an exact Arial 10 in black without bold, italic or underline goes unstyled. The name
    // compares case-sensitively, as the arial case shows. Colours keep red in the low byte, so
    // 0x00010000 is written #000001.
    struct Case {
        TFontSpec Font;
        std::string Style;
    } cases[] = {
        {{"Arial", 10}, ""},
        {{"Arial", 10, false, false, false, true}, ""}, // strike-out is not written
        {{"arial", 10}, " STYLE=\"font-size: 10pt; font-family: arial; color: #000000;\""},
        {{"Times New Roman", 10},
         " STYLE=\"font-size: 10pt; font-family: Times New Roman; color: #000000;\""},
        {{"Arial", 9}, " STYLE=\"font-size: 9pt; font-family: Arial; color: #000000;\""},
        {{"Arial", 10, false, false, false, false, 0x00010000},
         " STYLE=\"font-size: 10pt; font-family: Arial; color: #000001;\""},
        {{"Arial", 10, false, true},
         " STYLE=\"font-size: 10pt; font-family: Arial; color: #000000; font-style: italic;\""},
        {{"Arial", 10, false, false, true},
         " STYLE=\"font-size: 10pt; font-family: Arial; color: #000000; "
         "text-decoration: underline;\""},
        {{"Courier New", 12, true, true, true, true, 0x000000FF},
         " STYLE=\"font-size: 12pt; font-family: Courier New; color: #FF0000; "
         "font-style: italic; font-weight: bold; text-decoration: underline;\""},
    };
    for (const Case& c : cases) {
        // Each case exports a single x at 10,10, 9 pixels wide, so only the STYLE part of its cell
        // can differ.
        const std::string rows = HTMLRows({{{Px(10), Px(10), "x", &c.Font}}});
        EXPECT_NE(rows.find("<TD WIDTH=9 HEIGHT=15" + c.Style + ">x</TD>"), std::string::npos)
            << rows;
    }
}

TEST_F(WebPageFilterTest, BackgroundOnlyWhenNotWhite) {
    // White writes nothing in either format. Other colours become BGCOLOR, with a space after the
    // equals sign, in HTML, and a declaration just after z-index in CSS2; their bytes are
    // reversed, so 0x00FF8000 becomes #0080FF.
    struct Case {
        TColor Background;
        std::string Attribute, Declaration;
    } cases[] = {
        {clWhite, "", ""},
        {clBlack, " BGCOLOR= #000000", "background-color: #000000;"},
        {0x00FF8000, " BGCOLOR= #0080FF", "background-color: #0080FF;"},
    };
    for (const Case& c : cases) {
        const TTestPage page = {{Px(10), Px(10), "x", &Arial, TTextAlignment::Left, c.Background}};
        EXPECT_NE(HTMLRows({page}).find("HEIGHT=15" + c.Attribute + ">x</TD>"), std::string::npos);
        EXPECT_NE(CSS2Blocks({page}).find("z-index: 1;" + c.Declaration + "font-size"),
                  std::string::npos);
    }
}

TEST_F(WebPageFilterTest, TouchingAndOverlappingTextsGetSpacerCellsOfZeroOrLess) {
    // "aaaa" ends at pixel 49; "b" starts there, "c" starts 8 pixels inside "b".
    const std::string rows = HTMLRows({{{Px(10), Px(10), "aaaa", &Arial},
                                        {Px(49), Px(10), "b", &Arial},
                                        {Px(50), Px(10), "c", &Arial}}});
    // Spacer widths are distances from the previous cell's end and are written as they are. The b
    // spacer is 49 - 49 = 0, the c spacer is 50 - 58 = -8, and the last spacer is 793 - 59 = 734.
    EXPECT_EQ(rows, Table + "<TR><TD HEIGHT=10></TD>\r\n" +
                        "<TR VALIGN=TOP><TD WIDTH=10></TD><TD WIDTH=39 HEIGHT=15>aaaa</TD>"
                        "<TD WIDTH=0></TD><TD WIDTH=9 HEIGHT=15>b</TD>"
                        "<TD WIDTH=-8></TD><TD WIDTH=9 HEIGHT=15>c</TD>"
                        "<TD WIDTH=734></TD>\r\n</TABLE>\r\n");
}

TEST_F(WebPageFilterTest, OverlappingRowJoinsTheRowAboveAndRaisesItsBottom) {
    // Row "a" reaches pixel 25; "b" starts at 20 and reaches 35; "c" starts at 40.
    const std::string rows = HTMLRows({{{Px(10), Px(10), "a", &Arial},
                                        {Px(10), Px(20), "b", &Arial},
                                        {Px(10), Px(40), "c", &Arial}}});
    const std::string cells = "<TD WIDTH=10></TD><TD WIDTH=9 HEIGHT=15>";
    const std::string end = "</TD><TD WIDTH=774></TD>\r\n</TABLE>\r\n";
    // b starts inside a's row, so it opens a new table with no height spacer row. c then starts 40
    // - 35 = 5 below b's new bottom.
    EXPECT_EQ(rows, Table + "<TR><TD HEIGHT=10></TD>\r\n<TR VALIGN=TOP>" + cells + "a" + end +
                        Table + cells + "b" + end + Table +
                        "<TR><TD HEIGHT=5></TD>\r\n<TR VALIGN=TOP>" + cells + "c" + end);
}

TEST_F(WebPageFilterTest, TextsAreWrittenInWindows1252WithMarkupCharactersEscaped) {
    // The input is UTF-8 and the written bytes are Windows-1252. Only <, > and & are escaped, and
    // every time, even inside an existing reference. Quotes, line breaks and empty text pass
    // unchanged, and each multi-byte UTF-8 sequence in the accented case becomes a single byte.
    struct Case {
        std::string Text, Written;
    } cases[] = {
        {"Smith <Jr>", "Smith &lt;Jr&gt;"},
        {"A&B", "A&amp;B"},
        {"<b>Fish & Chips</b>", "&lt;b&gt;Fish &amp; Chips&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"}, // already a reference: still the user's text
        {"Zo\xC3\xAB <\xC3\xA9>", "Zo\xEB &lt;\xE9&gt;"},
        {"two\r\nlines", "two\r\nlines"},
        {"\"quoted\" 'text'", "\"quoted\" 'text'"},
        {"<", "&lt;"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const TTestPage page = {{Px(10), Px(10), c.Text, &Arial}};
        EXPECT_NE(HTMLRows({page}).find("HEIGHT=15>" + c.Written + "</TD>"), std::string::npos)
            << c.Text;
        // A CSS2 block must hold the same escaped text, straight after the colour declaration that
        // ends each block's style.
        EXPECT_NE(CSS2Blocks({page}).find("color: #000000;\">" + c.Written + "</DIV>\r\n"),
                  std::string::npos)
            << c.Text;
    }
}

TEST_F(WebPageFilterTest, PagesLargerThanOneWrittenPieceKeepEveryText) {
    // A text far longer than the pieces a page is written in, then enough rows to fill
    // several pieces.
    const std::string huge(100'000, '&');
    // The huge text comes first at y 10, and the numbered rows follow one pixel apart from y 20.
    TTestPage page = {{Px(10), Px(10), huge, &Arial}};
    for (int row = 0; row < 2000; ++row)
        page.push_back({Px(10), Px(20 + row), "row " + std::to_string(row), &Arial});
    // Both formats in turn, each rewriting RPT0001.HTM in the same directory.
    for (const bool css2 : {false, true}) {
        std::unique_ptr<TExportFilter> filter;
        if (css2)
            filter = std::make_unique<TCSS2Filter>(Chosen());
        else
            filter = std::make_unique<THTMLFilter>(Chosen());
        ExportPages(*filter, {page});
        const std::string written = Page("RPT0001.HTM");
        std::string escaped;
        // Every & escapes to &amp;, so the 100000 characters must come back as 500000 bytes in one
        // run.
        for (size_t i = 0; i < huge.size(); ++i)
            escaped += "&amp;";
        size_t at = written.find(">" + escaped + "<");
        ASSERT_NE(at, std::string::npos) << css2;
        for (int row = 0; row < 2000; ++row) {
            // Each search starts from the previous hit, so the rows must also appear in order.
            at = written.find(">row " + std::to_string(row) + "<", at);
            ASSERT_NE(at, std::string::npos) << css2 << " row " << row;
        }
        // The page must still end properly after all the pieces.
        EXPECT_EQ(written.substr(written.size() - PageEnd.size()), PageEnd) << css2;
    }
}

TEST_F(WebPageFilterTest, TitleAndCaptionsAreWrittenAsConfigured) {
    // They are the user's own HTML: "&lt&lt" and a title with markup stay as they are.
    THTMLFilterOptions options;
    options.Title = "Visits <i>&amp;</i> more";
    options.NextCaption = "<b>next</b>";
    options.PreviousCaption = "<i>back</i>";
    THTMLFilter filter(Chosen(), options);
    const TTestPage page = {{Px(10), Px(10), "x", &Arial}};
    ExportPages(filter, {page, page});
    const std::string first = Page("RPT0001.HTM");
    // The title replaces the empty TITLE of Head without escaping.
    EXPECT_EQ(first.rfind("<HTML>\r\n<TITLE>Visits <i>&amp;</i> more</TITLE>\r\n", 0), 0u);
    EXPECT_NE(first.find("<A HREF=\"RPT0002.HTM\"><b>next</b></A></B></H1>"), std::string::npos);
    EXPECT_NE(Page("RPT0002.HTM").find("<A HREF=\"RPT0001.HTM\"><i>back</i></A></B></H1>"),
              std::string::npos);
}

TEST_F(WebPageFilterTest, PageFileThatCannotBeCreatedEndsTheExportNamingItsFullPath) {
    fs::create_directory(Dir / "RPT0002.HTM"); // in the way of page 2
    // Chosen by a relative name, the message still says where the page was to go.
    const TScopedCurrentDir inside(Dir.Path());
    // A relative chosen name, resolved against the directory made current just above.
    THTMLFilter filter("week.htm");
    const TTestPage page = {{Px(10), Px(10), "text", &Arial}};
    try {
        ExportPages(filter, {page, page, page});
        FAIL() << "no error";
    } catch (const EExportError& error) {
        // The message is File Error: followed by the absolute path of the page that could not be
        // created.
        EXPECT_EQ(std::string(error.what()),
                  "File Error: " + (fs::current_path() / "RPT0002.HTM").string());
    }
    // The first page waits unseen and goes with the failed export.
    EXPECT_FALSE(fs::exists(Dir / "RPT0001.HTM"));
    EXPECT_FALSE(fs::exists(Chosen()));
    // Once page 2 fails, page 3 is never written.
    EXPECT_FALSE(fs::exists(Dir / "RPT0003.HTM"));
}

// The chosen name may be the first page's own: the file then holds that page.
TEST_F(WebPageFilterTest, AChosenNameThatIsTheFirstPagesKeepsThatPage) {
    // Each format gets its own fresh directory, since the chosen name there is itself a page file.
    for (const bool html : {true, false}) {
        SCOPED_TRACE(html ? "HTML" : "CSS2");
        TTempDir dir;
        const std::string chosen = (dir / "RPT0001.HTM").string();
        std::unique_ptr<TExportFilter> filter;
        if (html)
            filter = std::make_unique<THTMLFilter>(chosen);
        else
            filter = std::make_unique<TCSS2Filter>(chosen);
        const TTestPage page = {{Px(10), Px(10), "text", &Arial}};
        ExportPages(*filter, {page, page});
        // The filter is destroyed before the file is read.
        filter.reset();
        const std::string first = ReadFileBytes(chosen);
        EXPECT_EQ(first.rfind(Head, 0), 0u);
        ASSERT_GE(first.size(), PageEnd.size());
        EXPECT_EQ(first.substr(first.size() - PageEnd.size()), PageEnd);
        // The second page still gets its own numbered file.
        EXPECT_TRUE(fs::exists(dir / "RPT0002.HTM"));
    }
}

} // namespace
