/*
 * Tests how the report generator lays out rows, bands and items onto pages: pagination, where the
 * summary lands, repeated page headers, item alignment and boxes, regional formats, line breaks,
 * paper sizes and errors. Most tests point the sample visit-list report at an in-memory data set,
 * run one pass through Generate, then inspect the texts and graphics of the produced pages.
 * Positions are compared in document units, with pixel sizes converted by PixelsToUnits and
 * offsets starting at Margin. Tests that change the clock, the regional settings or the text
 * measurer set them back before they end.
 */
#include "reportengine/ReportGenerator.h"
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportError.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs one generation pass into a fresh document; every call is a new pass, so the report's hooks
// run again each time.
std::unique_ptr<TReportDocument> Generate(TReport& report) {
    auto document = std::make_unique<TReportDocument>();
    TReportGenerator(report).Produce(*document);
    return document;
}

// Left and top offset of the page content in document units, the same units as PaperWidth.
const double Margin = 127;
// The sample's page header is 97 pixels tall, so detail lines start here on pages that print it.
const double HeaderBottom = Margin + PixelsToUnits(97);

// The sample's detail band prints six 8-point fields per row.
int DetailRows(const TReportPage& page) {
    // Counts the page's 8-point texts and divides by six, so other bands must not use 8-point
    // fonts; integer division drops a partial row.
    int fields = 0;
    for (const TReportText& text : page.Texts)
        fields += text.Font->Size == 8;
    return fields / 6;
}

// Returns the first text on the page that starts with prefix, or nullptr; "Page " matches any page
// number.
const TReportText* FindText(const TReportPage& page, const std::string& prefix) {
    for (const TReportText& text : page.Texts)
        if (text.Text.starts_with(prefix))
            return &text;
    return nullptr;
}

struct TPaginationCase {
    int Rows;
    // Expected detail lines on each page; a trailing 0 is a page that holds only the summary.
    std::vector<int> RowsPerPage; // the summary follows the last detail
    // One-based number of the page expected to hold the summary.
    int SummaryPage;
    // Lets gtest name a failing case by its row count.
    friend void PrintTo(const TPaginationCase& c, std::ostream* out) { *out << c.Rows << " rows"; }
};

class Pagination : public ::testing::TestWithParam<TPaginationCase> {};

// Letter with half-inch margins leaves 960 pixels; the header takes 97, so 47 detail lines
// of 18 fit a page. The 40-pixel summary fits below at most 45 of them.
TEST_P(Pagination, FillsPagesAndPlacesTheSummaryAfterTheLastRow) {
    const TPaginationCase& c = GetParam();
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, c.Rows);
    sample.Report.DataSet = &data;
    const auto document = Generate(sample.Report);

    ASSERT_EQ(document->PageCount(), static_cast<int>(c.RowsPerPage.size()));
    for (int p = 0; p < document->PageCount(); ++p) {
        const TReportPage& page = document->Pages()[p];
        EXPECT_EQ(page.Number, p + 1);
        EXPECT_EQ(DetailRows(page), c.RowsPerPage[p]) << "page " << p + 1;
        // The page header opens every page, the first included.
        const TReportText* number = FindText(page, "Page ");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->Text, "Page " + std::to_string(p + 1));
        EXPECT_DOUBLE_EQ(number->Y, Margin);
        ASSERT_NE(FindText(page, "Vitalstep Member Attendance Report"), nullptr);
        const TReportText* total = FindText(page, "Total Visits");
        // The total appears on the summary page and on no other.
        EXPECT_EQ(total != nullptr, p + 1 == c.SummaryPage) << "page " << p + 1;
        if (total) {
            EXPECT_EQ(total->Text, "Total Visits  " + std::to_string(c.Rows));
            // The summary band starts right under the page's last detail line, and its text sits
            // 12 pixels into it; with 45 rows, that is HeaderBottom plus 45 * 18 pixels.
            const double summaryTop = HeaderBottom + c.RowsPerPage[p] * PixelsToUnits(18);
            EXPECT_NEAR(total->Y, summaryTop + PixelsToUnits(12), 1e-9);
        }
    }
    // Detail lines follow each other from the bottom of the header.
    const TReportPage& first = document->Pages()[0];
    // The first visit's fields begin with 10001.
    const TReportText* firstRow = FindText(first, "10001");
    ASSERT_NE(firstRow, nullptr);
    EXPECT_NEAR(firstRow->Y, HeaderBottom, 1e-9);
}

// 863 pixels remain under the header, so 47 lines of 18 (846) fit. 45 lines plus the 40-pixel
// summary take 850 and fit; 46 lines take 868 and push the summary onto a page of its own. 140
// rows give 47, 47 and 46 lines, leaving the summary alone on page 4.
INSTANTIATE_TEST_SUITE_P(RowCounts, Pagination,
                         ::testing::Values(TPaginationCase{1, {1}, 1}, TPaginationCase{45, {45}, 1},
                                           TPaginationCase{46, {46, 0}, 2},
                                           TPaginationCase{47, {47, 0}, 2},
                                           TPaginationCase{48, {47, 1}, 2},
                                           TPaginationCase{94, {47, 47, 0}, 3},
                                           TPaginationCase{140, {47, 47, 46, 0}, 4}));

// 36 lines plus the summary take 688 pixels, well under 863, so no extra page follows.
TEST(ReportGenerator, LargeReportPageCount) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 10000);
    sample.Report.DataSet = &data;
    const auto document = Generate(sample.Report);
    // 10,000 = 212 * 47 + 36, and the summary fits below 36 lines.
    EXPECT_EQ(document->PageCount(), 213);
    EXPECT_EQ(DetailRows(document->Pages().back()), 36);
}

// Generating twice from the same report runs the hooks twice. The total stays 60 rather than 120,
// so the count the hooks build starts over each pass.
TEST(ReportGenerator, EveryPassRunsTheHooksAgain) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 60);
    sample.Report.DataSet = &data;
    const auto preview = Generate(sample.Report);
    const auto printing = Generate(sample.Report);
    EXPECT_EQ(sample.Passes, 2);
    for (const auto* document : {preview.get(), printing.get()}) {
        const TReportText* total = FindText(document->Pages().back(), "Total Visits");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->Text, "Total Visits  60");
    }
}

// With PrintIfEmpty false and no rows, no page is produced. The paper width is still filled in,
// and the hooks' pass is still counted.
TEST(ReportGenerator, EmptyDataSet) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    sample.Report.DataSet = &data;
    // Not printed when empty: no page at all, yet the pass still began.
    sample.Report.PrintIfEmpty = false;
    auto document = Generate(sample.Report);
    EXPECT_EQ(document->PageCount(), 0);
    EXPECT_EQ(document->Info().PaperWidth, 2159);
    EXPECT_EQ(sample.Passes, 1);

    // With PrintIfEmpty true, one page holds the header and a summary of zero visits.
    sample.Report.PrintIfEmpty = true;
    document = Generate(sample.Report);
    ASSERT_EQ(document->PageCount(), 1);
    EXPECT_NE(FindText(document->Pages()[0], "Page 1"), nullptr);
    ASSERT_NE(FindText(document->Pages()[0], "Total Visits"), nullptr);
    EXPECT_EQ(FindText(document->Pages()[0], "Total Visits")->Text, "Total Visits  0");
}

// Without the first-page header, page 1 starts at Margin and fits 53 lines of 18 in 960 pixels.
// The remaining 7 of the 60 rows go to page 2, which has its header again.
TEST(ReportGenerator, FirstPageWithoutHeaderWhenAsked) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 60);
    sample.Report.DataSet = &data;
    sample.Report.FirstPageHeader = false;
    const auto document = Generate(sample.Report);
    ASSERT_EQ(document->PageCount(), 2);
    EXPECT_EQ(FindText(document->Pages()[0], "Page "), nullptr);
    EXPECT_NEAR(FindText(document->Pages()[0], "10001")->Y, Margin, 1e-9);
    EXPECT_EQ(DetailRows(document->Pages()[0]), 53); // 960 / 18
    EXPECT_NE(FindText(document->Pages()[1], "Page 2"), nullptr);
}

// A centred title is anchored at the middle of the 720-pixel band and keeps the full band as its
// box. A right-aligned text is anchored at the band's right edge with BoxWidth 0. A fixed field
// keeps its own box, and a field that grows with its text has BoxWidth 0.
TEST(ReportGenerator, ItemsAnchorByAlignmentAndFixedOnesKeepTheirBox) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 1);
    sample.Report.DataSet = &data;
    const auto document = Generate(sample.Report);
    const TReportPage& page = document->Pages()[0];

    const TReportText* title = FindText(page, "Sample Fitness Club");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Alignment, TTextAlignment::Center);
    EXPECT_NEAR(title->X, Margin + PixelsToUnits(360), 1e-9);
    EXPECT_NEAR(title->BoxWidth, PixelsToUnits(720), 1e-9);
    EXPECT_TRUE(title->Font->Bold);
    EXPECT_EQ(title->Font->Size, 14);

    // The page number grows to the left from the right edge of the band.
    const TReportText* number = FindText(page, "Page ");
    EXPECT_EQ(number->Alignment, TTextAlignment::Right);
    EXPECT_NEAR(number->X, Margin + PixelsToUnits(720), 1e-9);
    EXPECT_EQ(number->BoxWidth, 0);

    // A fixed field is cut at its box; one that grows with its text is not.
    const TReportText* firstName = FindText(page, "Margaret");
    ASSERT_NE(firstName, nullptr);
    EXPECT_NEAR(firstName->X, Margin + PixelsToUnits(187), 1e-9);
    EXPECT_NEAR(firstName->BoxWidth, PixelsToUnits(73), 1e-9);
    const TReportText* lastName = FindText(page, "Okonkwo-Lindqvist");
    ASSERT_NE(lastName, nullptr);
    EXPECT_EQ(lastName->BoxWidth, 0);

    // The rule under the page header: 2 pixels along its bottom edge, the band's width.
    ASSERT_EQ(page.Graphics.size(), 1u);
    const TReportGraphic& rule = page.Graphics[0];
    // The rule's bottom edge meets the header's bottom.
    EXPECT_NEAR(rule.Top + rule.Height, HeaderBottom, 1e-9);
    EXPECT_NEAR(rule.Height, PixelsToUnits(2), 1e-9);
    EXPECT_NEAR(rule.Width, PixelsToUnits(720), 1e-9);
    EXPECT_DOUBLE_EQ(rule.Left, Margin);
}

// The hook prints the 1st and 3rd rows only and counts the visits itself. The skipped row takes no
// room, so 10003 sits one line below the header, and the total reads 2.
TEST(ReportGenerator, HookChangesAreSeenWhenTheBandPrints) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 3);
    sample.Report.DataSet = &data;
    // Skip every second detail line: it takes no room and is not counted.
    int seen = 0;
    sample.Report.Band(TBandKind::Detail)->BeforePrint = [&](bool& print) {
        print = seen++ % 2 == 0;
        sample.VisitCount += print;
    };
    const auto document = Generate(sample.Report);
    const TReportPage& page = document->Pages()[0];
    EXPECT_EQ(DetailRows(page), 2);
    EXPECT_EQ(FindText(page, "10002"), nullptr);
    EXPECT_NEAR(FindText(page, "10003")->Y, HeaderBottom + PixelsToUnits(18), 1e-9);
    EXPECT_EQ(FindText(page, "Total Visits")->Text, "Total Visits  2");
}

// The visit's date and time keep a fixed month/day/year and hour/minute/second order, with only
// the separators changing. The print date follows ShortDateFormat: "yyyy/M/d" gives 2027.1.4,
// without leading zeros.
TEST(ReportGenerator, FormatsUseTheRegionalSeparators) {
    struct TCase {
        char DateSeparator;
        char TimeSeparator;
        std::string ShortDateFormat;
        std::vector<std::string> Expected; // date, time, print date
    };
    const TCase cases[] = {
        {'/', ':', "M/d/yyyy", {"12/08/2026", "07:05:09", "Printed 1/4/2027"}},
        {'-', '.', "M/d/yyyy", {"12-08-2026", "07.05.09", "Printed 1-4-2027"}},
        {'.', ':', "yyyy/M/d", {"12.08.2026", "07:05:09", "Printed 2027.1.4"}},
    };
    TDateTime visit = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 12, 8, visit));
    TDateTime today = 0;
    ASSERT_TRUE(TryEncodeDate(2027, 1, 4, today));
    // Fixes the clock at noon on the print day, so the printed date does not depend on when the
    // test runs.
    Clock::SetFixed(today + 0.5);
    for (const TCase& c : cases) {
        Regional() = TRegionalSettings{c.DateSeparator, c.TimeSeparator, c.ShortDateFormat};
        TVisitListReport sample;
        TMemoryDataSet data = MakeVisitDataSet();
        data.AddRow({std::string("1"), std::string(""), std::string("A"), std::string("B"),
                     visit + EncodeTime(7, 5, 9)});
        sample.Report.DataSet = &data;
        const auto document = Generate(sample.Report);
        const TReportPage& page = document->Pages()[0];
        for (const std::string& expected : c.Expected)
            EXPECT_NE(FindText(page, expected), nullptr) << expected;
    }
    // Restores the real clock so later tests see the current time.
    Clock::SetFixed(std::nullopt);
    Regional() = TRegionalSettings{};
}

// CR LF, LF and CR each end a line, and each line becomes its own text, 16 measured pixels below
// the one before. Label offsets are added in document units to the 100-unit page origin of a bare
// report. An empty label still yields one empty text.
TEST(ReportGenerator, LineBreaksGiveOneTextPerLineAndEmptyTextsStay) {
    TFixedTextMeasurer measurer(7, 16);
    SetTextMeasurer(&measurer);
    TReport report;
    TBand& detail = report.AddBand(TBandKind::Summary, 100);
    detail.AddLabel(10, 20, 300, 50, "one\r\ntwo\nthree\rfour");
    detail.AddLabel(400, 20, 100, 50, "");
    report.PrintIfEmpty = true;
    const auto document = Generate(report);
    // Removes the fixed measurer before the assertions, so a failure cannot leave it installed.
    SetTextMeasurer(nullptr);

    const std::vector<TReportText>& texts = document->Pages()[0].Texts;
    ASSERT_EQ(texts.size(), 5u);
    const char* lines[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].Text, lines[i]);
        EXPECT_DOUBLE_EQ(texts[i].X, 100 + 10);
        EXPECT_NEAR(texts[i].Y, 100 + 20 + i * PixelsToUnits(16), 1e-9);
    }
    EXPECT_EQ(texts[4].Text, "");
}

// With no data set, the detail band prints nothing even though it has a label. The summary band is
// taller than any page, yet it is still placed on the single page.
TEST(ReportGenerator, DetailBandsWithoutRowsPrintNothingAndOversizedBandsStillPrint) {
    TReport report;
    report.PrintIfEmpty = true;
    report.AddBand(TBandKind::Detail, 10).AddLabel(0, 0, 10, 10, "row");
    // Taller than a whole page: printed on a page of its own instead of never.
    report.AddBand(TBandKind::Summary, 5000).AddLabel(0, 0, 10, 10, "summary");
    const auto document = Generate(report); // no data set: no detail line
    ASSERT_EQ(document->PageCount(), 1);
    ASSERT_EQ(document->Pages()[0].Texts.size(), 1u);
    EXPECT_EQ(document->Pages()[0].Texts[0].Text, "summary");
}

// Landscape swaps width and height. The custom size is set in every case, but only Custom uses it.
TEST(ReportGenerator, PaperSizesAndOrientation) {
    struct TCase {
        TPaperSize Size;
        TPaperOrientation Orientation;
        int Width;
        int Height;
    };
    const TCase cases[] = {
        {TPaperSize::Letter, TPaperOrientation::Portrait, 2159, 2794},
        {TPaperSize::Letter, TPaperOrientation::Landscape, 2794, 2159},
        {TPaperSize::A4, TPaperOrientation::Portrait, 2100, 2970},
        {TPaperSize::Custom, TPaperOrientation::Landscape, 1480, 1050},
    };
    for (const TCase& c : cases) {
        TReport report;
        report.Page.PaperSize = c.Size;
        report.Page.CustomWidth = 1050;
        report.Page.CustomHeight = 1480;
        report.Page.Orientation = c.Orientation;
        const auto document = Generate(report);
        EXPECT_EQ(document->Info().PaperWidth, c.Width);
        EXPECT_EQ(document->Info().PaperHeight, c.Height);
    }
}

// Top and bottom margins of 1500 each leave no room on the page, and generation throws. A data
// field naming a column the data set lacks also throws.
TEST(ReportGenerator, Errors) {
    TReport report;
    report.Page.TopMargin = 1500;
    report.Page.BottomMargin = 1500;
    EXPECT_THROW(Generate(report), EReportError);

    TReport unknownField;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, 1);
    unknownField.DataSet = &data;
    unknownField.AddBand(TBandKind::Detail, 50).AddDataField(0, 0, 100, 40, "Nickname");
    EXPECT_THROW(Generate(unknownField), EReportError);
}

} // namespace
