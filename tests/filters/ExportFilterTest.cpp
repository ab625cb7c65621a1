/*
 * Checks TExportFilter, the base that gathers the texts a report places on each page and hands
 * them, row by row, to format hooks. TRecordingFilter overrides each hook to log the call order
 * and copy each band, so the tests can see how items are grouped into rows, numbered, ordered and
 * measured. The fixture installs a text measurer with 10-pixel characters 16 pixels high for each
 * test and removes it afterwards. Further tests cover output that cannot be created or written,
 * and RTF and Excel bodies that spill into a temporary file.
 */
#include "filters/ExportFilter.h"
#include "filters/ExportError.h"
#include "filters/RTFFilter.h"
#include "filters/Units.h"
#include "filters/XLSFilter.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Records what the hooks receive.
class TRecordingFilter : public TExportFilter {
public:
    using TExportFilter::TExportFilter;
    std::vector<std::string> Calls;
    std::vector<std::vector<TReportItem>> Bands;
    bool ByRows = true;

protected:
    void OpenOutput() override {
        TExportFilter::OpenOutput();
        // Set after the base call, so the test's choice is the last value written here.
        GroupByRows = ByRows;
        Calls.push_back("OpenOutput");
    }
    void CloseOutput() override {
        Calls.push_back("CloseOutput");
        TExportFilter::CloseOutput();
    }
    void BeginPage() override {
        TExportFilter::BeginPage();
        // The base runs first, so PageNumber is already the new page's number; the empty page in
        // CallSequenceSkipsPagesWithoutText takes no number.
        Calls.push_back("BeginPage " + std::to_string(PageNumber));
    }
    void EndPage() override { Calls.push_back("EndPage"); }
    void BeginBand() override { Calls.push_back("BeginBand"); }
    void EndBand() override {
        // The base runs first, so BandCount already includes this band, giving "EndBand 1" for the
        // first. The count runs on across pages.
        TExportFilter::EndBand();
        Calls.push_back("EndBand " + std::to_string(BandCount));
    }
    void WriteBand(const TReportBand& band) override {
        // The band holds pointers, so copies are kept for the assertions after the export ends.
        std::vector<TReportItem> copy;
        for (const TReportItem* item : band)
            copy.push_back(*item);
        Bands.push_back(copy);
        for (const TReportItem* item : band)
            WriteText(item->Text);
    }
};

class ExportFilterTest : public ::testing::Test {
protected:
    void SetUp() override { SetTextMeasurer(&Fixed); }
    // The measurer is passed by pointer to what this fixture owns, so it is cleared before the
    // fixture is destroyed.
    void TearDown() override { SetTextMeasurer(nullptr); }
    TFixedTextMeasurer Fixed{10, 16};
    TFontSpec Font;
    TTempDir Dir;
};

// Engine units for a micrometre position, exact enough to survive truncation.
double Engine(int micrometres) {
    // The added half micrometre keeps the value just above the exact position, so a conversion
    // that truncates lands back on the given micrometres, as Top == 1000 expects.
    return (micrometres + 0.5) * 254 * 0.03937L / 1000;
}

TEST_F(ExportFilterTest, RowsAreMeasuredFromTheirTopmostItem) {
    TRecordingFilter filter((Dir / "out").string());
    filter.BeginExport(2159, 2794, Font);
    filter.ClosePage();
    filter.OpenPage();
    // Placed in the order c, b, a: "b" is 15 micrometres below "a" and joins its row. "c" is 30
    // below "a" and starts row 1, although it is only 15 below "b", since a row is measured from
    // its topmost item and not from its last one.
    filter.PlaceText(Engine(5000), Engine(1030), Font, clWhite, TTextAlignment::Left, "c");
    filter.PlaceText(Engine(9000), Engine(1015), Font, clWhite, TTextAlignment::Left, "b");
    filter.PlaceText(Engine(1000), Engine(1000), Font, clWhite, TTextAlignment::Left, "a");
    filter.ClosePage();
    filter.EndExport();
    ASSERT_EQ(filter.Bands.size(), 2u);
    ASSERT_EQ(filter.Bands[0].size(), 2u);
    EXPECT_EQ(filter.Bands[0][0].Text, "a");
    EXPECT_EQ(filter.Bands[0][0].Top, 1000);
    EXPECT_EQ(filter.Bands[0][1].Text, "b");
    EXPECT_EQ(filter.Bands[0][1].Row, 0);
    EXPECT_EQ(filter.Bands[1][0].Text, "c");
    EXPECT_EQ(filter.Bands[1][0].Row, 1);
    // Sequence is the arrival order on the page: c came first and a third.
    EXPECT_EQ(filter.Bands[1][0].Sequence, 1);
    EXPECT_EQ(filter.Bands[0][0].Sequence, 3);
    EXPECT_EQ(ReadFileBytes(Dir / "out"), "abc");
}

// Pages nearly in order and pages in no order at all (the sort takes a different way for
// each) come out by row and left edge; texts at the same place keep their arrival order.
TEST_F(ExportFilterTest, PagesInAnyOrderComeOutByRowAndLeft) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        TRecordingFilter filter((Dir / "out").string());
        filter.BeginExport(2159, 2794, Font);
        filter.OpenPage();
        filter.PlaceText(Engine(90000), Engine(1000), Font, clWhite, TTextAlignment::Right,
                         "page");                // header out of place
        // Odd columns sit 10 micrometres lower than even ones, so each row is ragged yet must stay
        // one band. The right-aligned header at top 1000 forms its own band.
        std::vector<std::pair<int, int>> places; // top, left
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 6; ++column)
                places.emplace_back(5000 + row * 4000 + (column % 2) * 10, 1000 + column * 9000);
        if (reversed)
            std::reverse(places.begin(), places.end());
        for (const auto& [top, left] : places)
            filter.PlaceText(Engine(left), Engine(top), Font, clWhite, TTextAlignment::Left,
                             std::to_string(top) + "/" + std::to_string(left));
        filter.PlaceText(Engine(1000), Engine(5000), Font, clWhite, TTextAlignment::Left,
                         "same place, later");
        filter.ClosePage();
        filter.EndExport();
        ASSERT_EQ(filter.Bands.size(), 11u);
        EXPECT_EQ(filter.Bands[0][0].Text, "page");
        for (size_t band = 1; band < filter.Bands.size(); ++band) {
            const int top = 5000 + static_cast<int>(band - 1) * 4000;
            const auto& items = filter.Bands[band];
            // Band 1 holds six texts plus "same place, later", which shares the first text's top
            // and left. That text must stay second because it arrived later.
            ASSERT_EQ(items.size(), band == 1 ? 7u : 6u);
            EXPECT_EQ(items[0].Text, std::to_string(top) + "/1000");
            if (band == 1) {
                EXPECT_EQ(items[1].Text, "same place, later");
            }
            for (size_t i = 1; i < items.size(); ++i)
                EXPECT_LE(items[i - 1].Left, items[i].Left);
        }
    }
}

TEST_F(ExportFilterTest, CallSequenceSkipsPagesWithoutText) {
    TRecordingFilter filter((Dir / "out").string());
    filter.BeginExport(2100, 2970, Font);
    EXPECT_TRUE(filter.Active());
    // 2100 becomes 210000 micrometres, so the size given to BeginExport is in tenths of a
    // millimetre.
    EXPECT_EQ(filter.GetPaperWidth(), 210000);
    EXPECT_EQ(filter.GetPaperHeight(), 297000);
    filter.ClosePage(); // before the first page: nothing to flush
    filter.OpenPage();
    filter.PlaceText(Engine(2000), Engine(3000), Font, clWhite, TTextAlignment::Left, "one");
    filter.PlaceText(Engine(1000), Engine(3000), Font, clWhite, TTextAlignment::Left, "two");
    filter.ClosePage();
    filter.OpenPage(); // a page without text
    filter.ClosePage();
    filter.OpenPage();
    filter.PlaceText(Engine(1000), Engine(3000), Font, clWhite, TTextAlignment::Left, "three");
    filter.PlaceText(Engine(1000), Engine(9000), Font, clWhite, TTextAlignment::Left, "four");
    filter.ClosePage();
    filter.EndExport();
    EXPECT_FALSE(filter.Active());
    const std::vector<std::string> expected = {
        "OpenOutput", "BeginPage 1", "BeginBand", "EndBand 1", "EndPage", "BeginPage 2",
        "BeginBand",  "EndBand 2",   "BeginBand", "EndBand 3", "EndPage", "CloseOutput"};
    EXPECT_EQ(filter.Calls, expected);
    EXPECT_EQ(filter.Bands[0][0].Text, "two"); // same top: left to right
    EXPECT_EQ(filter.Bands[0][1].Text, "one");
    EXPECT_EQ(filter.Bands[1][0].Sequence, 1); // numbering restarts on every page
}

TEST_F(ExportFilterTest, WholePageIsOneBandWithoutRowGrouping) {
    TRecordingFilter filter((Dir / "out").string());
    filter.ByRows = false;
    filter.BeginExport(2159, 2794, Font);
    filter.OpenPage();
    filter.PlaceText(Engine(1000), Engine(1000), Font, clWhite, TTextAlignment::Left, "a");
    filter.PlaceText(Engine(1000), Engine(50000), Font, clWhite, TTextAlignment::Left, "b");
    filter.ClosePage();
    filter.EndExport();
    ASSERT_EQ(filter.Bands.size(), 1u);
    EXPECT_EQ(filter.Bands[0].size(), 2u);
    // Without row grouping the items still get row numbers; only the band split is skipped.
    EXPECT_EQ(filter.Bands[0][1].Row, 1);
}

TEST_F(ExportFilterTest, MeasuresTheWholeTextAndAlignsIt) {
    TReportItem item;
    item.Font = &Font;
    item.Left = 150000;
    item.Text = "0123456789";
    struct Case {
        TTextAlignment alignment;
        std::int32_t textLeft;
    } cases[] = {{TTextAlignment::Left, 150000},
                 {TTextAlignment::Right, 150000 - 26458 - 2000},
                 {TTextAlignment::Center, 150000 - 13229}};
    for (const Case& c : cases) {
        item.Alignment = c.alignment;
        MeasureItem(item);
        EXPECT_EQ(item.Width, 26458);
        EXPECT_EQ(item.Height, PixelsToMicrometres(16));
        EXPECT_EQ(item.TextLeft, c.textLeft) << static_cast<int>(c.alignment);
    }
    item.Text = "two\r\nlines"; // measured as one line, line break included
    item.Alignment = TTextAlignment::Left;
    MeasureItem(item);
    // "two\r\nlines" has ten characters counting the line break, so it is 100 pixels wide.
    EXPECT_EQ(item.Width, PixelsToMicrometres(10 * 10));
}

TEST_F(ExportFilterTest, RightAlignedTextStandsTwoMillimetresLeftOfItsExtent) {
    // 10000 micrometres is not a whole pixel count, so the width comes from a measurer
    // of 1-pixel characters: 37 px = 9789 um.
    TFixedTextMeasurer narrow(1, 16);
    // The local measurer is left installed only until TearDown clears it.
    SetTextMeasurer(&narrow);
    TReportItem item;
    item.Font = &Font;
    item.Left = 150000;
    item.Alignment = TTextAlignment::Right;
    item.Text = std::string(37, 'x');
    MeasureItem(item);
    EXPECT_EQ(item.Width, 9789);
    EXPECT_EQ(item.TextLeft, 150000 - 9789 - 2000);
}

TEST_F(ExportFilterTest, OutputThatCannotBeCreatedEndsTheExport) {
    TRecordingFilter filter((Dir / "missing" / "out.txt").string());
    try {
        filter.BeginExport(2159, 2794, Font);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        // The error names the path it could not create, and no parent directory is made for it.
        EXPECT_NE(std::string(error.what()).find("missing/out.txt"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Dir / "missing"));
}

TEST_F(ExportFilterTest, FullDiskIsReported) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TRecordingFilter filter("/dev/full");
    filter.BeginExport(2159, 2794, Font);
    filter.OpenPage();
    filter.PlaceText(Engine(1000), Engine(1000), Font, clWhite, TTextAlignment::Left, "text");
    filter.ClosePage();
    // The placing calls must not throw; the write failure surfaces from EndExport.
    EXPECT_THROW(filter.EndExport(), EFileError);
}

// A filter whose body moves to its temporary file after `limit` bytes.
template <typename TFilter> class TSmallBody : public TFilter {
public:
    TSmallBody(const std::string& fileName, std::size_t limit) : TFilter(fileName) {
        // this-> is needed because BodyMemoryLimit belongs to a base that depends on the template
        // parameter.
        this->BodyMemoryLimit = limit;
    }
};

// The RTF and Excel filters write their body at the end; a long one waits in a temporary
// file, in pieces, and must come out exactly as if it had been held in memory.
template <typename TFilter> void ExpectSameBodyWhereverItWaits(const TTempDir& dir) {
    std::string files[3];
    // A limit of 1 GiB keeps the body in memory. A limit of 1000 bytes, or of one byte, sends it
    // to the temporary file in pieces.
    const std::size_t limits[] = {std::size_t(1) << 30, 1000, 1};
    for (int i = 0; i < 3; ++i) {
        const std::string name = (dir / ("out" + std::to_string(i))).string();
        TSmallBody<TFilter> filter(name, limits[i]);
        ExportSampleReport(filter, {300, "Club"});
        files[i] = ReadFileBytes(name);
    }
    // Ensures the body is long enough that the smaller limits are really crossed.
    EXPECT_GT(files[0].size(), 20000u);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
}

TEST_F(ExportFilterTest, ALongBodyWaitsInATemporaryFileAndComesOutTheSame) {
    ExpectSameBodyWhereverItWaits<TRTFFilter>(Dir);
    ExpectSameBodyWhereverItWaits<TXLSFilter>(Dir);
}

} // namespace
