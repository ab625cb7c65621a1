/*
 * Tests ExportReport using TRecordingFilter, which logs every call the engine makes. The fixture
 * builds a two-page visit list with a two-line label in the page header. ExpectedCalls derives the
 * call order from a previewed document, and the tests compare it with what the filter records.
 * They cover a live export, a stored document, a filter that throws at chosen calls, a report with
 * no rows, and the description each text receives.
 */
#include "reportengine/ReportExport.h"
#include "MemoryDataSet.h"
#include "RecordingFilter.h"
#include "VisitListReport.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportGenerator.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Every expected position below is this offset plus the place within the printable area.
const double Margin = 127;

struct TExportFixture : ::testing::Test {
    TExportFixture() {
        AddVisits(Data, 48); // two pages: 47 lines, then one line and the summary
        Sample.Report.DataSet = &Data;
        // One label of two lines on every page.
        Sample.Report.Band(TBandKind::PageHeader)->AddLabel(0, 0, 100, 40, "first\r\nsecond");
    }
    TVisitListReport Sample;
    TMemoryDataSet Data = MakeVisitDataSet();
};

// Begins the export, then for each page closes one before opening the next, so the first ClosePage
// has no open page. Each page gets its band graphics before its texts, and the export ends with a
// ClosePage and EndExport. For two pages with g1, t1 and g2, t2 that gives 7 + g1 + t1 + g2 + t2
// calls.
std::vector<std::string> ExpectedCalls(const TReportDocument& document) {
    std::vector<std::string> calls{"BeginExport 2159 2794 Arial"};
    for (const TReportPage& page : document.Pages()) {
        calls.insert(calls.end(), {"ClosePage", "OpenPage"});
        calls.insert(calls.end(), page.Graphics.size(), "PlaceBandGraphic");
        calls.insert(calls.end(), page.Texts.size(), "PlaceText");
    }
    calls.insert(calls.end(), {"ClosePage", "EndExport"});
    return calls;
}

TEST_F(TExportFixture, FilterReceivesPagesInTheEngineCallSequence) {
    TReportDocument preview;
    TReportGenerator(Sample.Report).Produce(preview);
    ASSERT_EQ(preview.PageCount(), 2);

    TRecordingFilter filter("out.rec");
    ExportReport(Sample.Report, filter);
    EXPECT_EQ(filter.Calls, ExpectedCalls(preview));
    // FontsChanged stays false only if every font passed to PlaceText is still there and unchanged
    // when its page is closed.
    EXPECT_FALSE(filter.FontsChanged);
    EXPECT_FALSE(filter.Active());

    // Each text line arrives once, in printing order, at its place in engine units.
    const auto& texts = filter.Texts;
    ASSERT_EQ(texts.size(), preview.Pages()[0].Texts.size() + preview.Pages()[1].Texts.size());
    EXPECT_EQ(texts[0].Text, "Sample Fitness Club");
    EXPECT_EQ(texts[0].Alignment, TTextAlignment::Center);
    EXPECT_DOUBLE_EQ(texts[0].X, Margin + 952.5); // the centre of 720 pixels
    EXPECT_DOUBLE_EQ(texts[0].Y, Margin);
    EXPECT_EQ(texts[3].Text, "Page 1");
    EXPECT_EQ(texts[3].Alignment, TTextAlignment::Right);
    EXPECT_DOUBLE_EQ(texts[3].X, Margin + 1905); // the right edge
    EXPECT_TRUE(texts[3].FontCopy.Name == "Arial" && texts[3].FontCopy.Size == 10);
    int lineIndex = 0;
    // The label's two lines arrive as separate texts, and the second is placed below the first.
    while (texts[lineIndex].Text != "first")
        ++lineIndex;
    EXPECT_EQ(texts[lineIndex + 1].Text, "second");
    EXPECT_GT(texts[lineIndex + 1].Y, texts[lineIndex].Y);
    const auto firstRow =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.Text == "10001"; });
    ASSERT_NE(firstRow, texts.end());
    EXPECT_NEAR(firstRow->X, Margin, 1e-9);
    // The first detail row starts at the left margin, 97 pixels below the top margin.
    EXPECT_NEAR(firstRow->Y, Margin + PixelsToUnits(97), 1e-9);
    EXPECT_EQ(texts.back().Text, "Total Visits  48");
    EXPECT_NEAR(texts.back().X, Margin + PixelsToUnits(303), 1e-9);
    // A second export passes over the data again and counts afresh.
    TRecordingFilter again("again.rec");
    ExportReport(Sample.Report, again);
    EXPECT_EQ(again.Texts.back().Text, "Total Visits  48");
}

TEST_F(TExportFixture, StoredPagesExportLikeAFreshGeneration) {
    TReportDocument preview;
    TReportGenerator(Sample.Report).Produce(preview);
    TRecordingFilter fromDocument("a.rec");
    ExportReport(preview, fromDocument);
    TRecordingFilter fromReport("b.rec");
    ExportReport(Sample.Report, fromReport);
    // Positions and fonts are compared exactly, not within a tolerance, so both routes must give
    // identical values.
    EXPECT_EQ(fromDocument.Calls, fromReport.Calls);
    ASSERT_EQ(fromDocument.Texts.size(), fromReport.Texts.size());
    for (size_t i = 0; i < fromDocument.Texts.size(); ++i) {
        EXPECT_EQ(fromDocument.Texts[i].Text, fromReport.Texts[i].Text);
        EXPECT_EQ(fromDocument.Texts[i].X, fromReport.Texts[i].X);
        EXPECT_EQ(fromDocument.Texts[i].Y, fromReport.Texts[i].Y);
        EXPECT_EQ(fromDocument.Texts[i].FontCopy, fromReport.Texts[i].FontCopy);
    }
    EXPECT_FALSE(fromDocument.FontsChanged);
}

TEST_F(TExportFixture, AFailingCallEndsTheExportAndReachesTheCaller) {
    TReportDocument preview;
    TReportGenerator(Sample.Report).Produce(preview);
    const std::vector<std::string> all = ExpectedCalls(preview);
    // Fail at BeginExport, at a text of the first page, at the ClosePage that flushes the
    // first page, and at the last ClosePage.
    const size_t secondClose = std::find(all.begin() + 2, all.end(), "ClosePage") - all.begin() + 1;
    for (const size_t failing : {size_t{1}, size_t{10}, secondClose, all.size() - 1}) {
        TRecordingFilter filter("out.rec");
        // This replaces the value the constructor took from ThrowAtCallOfNext.
        filter.ThrowAtCall = static_cast<int>(failing);
        EXPECT_THROW(ExportReport(Sample.Report, filter), std::runtime_error);
        // A call is recorded before it throws, so Calls holds exactly the first `failing` calls.
        // After a throw the engine makes no further call, not even EndExport.
        EXPECT_EQ(filter.Calls, std::vector<std::string>(all.begin(), all.begin() + failing))
            << "failing at call " << failing;
    }
}

TEST(ReportExport, ReportNotPrintedWhenEmptyGivesNoPage) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    sample.Report.DataSet = &data;
    sample.Report.PrintIfEmpty = false;
    TRecordingFilter filter("out.rec");
    ExportReport(sample.Report, filter);
    // The export is still bracketed by a ClosePage and EndExport, but no page is ever opened.
    EXPECT_EQ(filter.Calls,
              (std::vector<std::string>{"BeginExport 2159 2794 Arial", "ClosePage", "EndExport"}));
}

// Formats that rebuild the report as a table learn each text's part of the report and,
// for a date or a time, the value behind it; a report file's pages know neither.
TEST_F(TExportFixture, EveryTextIsDescribedWithItsPartOfTheReport) {
    TRecordingFilter filter("");
    ExportReport(Sample.Report, filter);
    using R = TReportTextRole;
    // Returns the info of the first text with that content, or a default info when no text
    // matches, which fails the role checks below.
    const auto describedAs = [&](const std::string& text) {
        const auto found = std::find_if(filter.Texts.begin(), filter.Texts.end(),
                                        [&](const auto& placed) { return placed.Text == text; });
        return found == filter.Texts.end() ? TReportTextInfo{} : found->Info;
    };
    EXPECT_EQ(describedAs("Sample Fitness Club").Role, R::PageHeader);
    EXPECT_EQ(describedAs("Page 2").Role, R::PageInfo);
    EXPECT_EQ(describedAs("Visit Date").Role, R::ColumnHeader);
    EXPECT_EQ(describedAs("Total Visits  48").Role, R::Summary);

    // The first visit line: its texts as they are, its date and time with their value.
    Data.First();
    const TDateTime visit = Data.FieldAsDateTime("Timestamp");
    std::vector<TReportTextInfo> line;
    // The first six detail texts make up one visit line: four plain fields, then the date and the
    // time, both carrying the same timestamp.
    for (const auto& placed : filter.Texts)
        if (placed.Info.Role == R::Detail && line.size() < 6)
            line.push_back(placed.Info);
    ASSERT_EQ(line.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(line[i], (TReportTextInfo{R::Detail, TReportValueKind::None, 0})) << i;
    EXPECT_EQ(line[4], (TReportTextInfo{R::Detail, TReportValueKind::Date, visit}));
    EXPECT_EQ(line[5], (TReportTextInfo{R::Detail, TReportValueKind::Time, visit}));
    // 48 rows with six texts each, and every one of them is described as Detail.
    EXPECT_EQ(std::count_if(filter.Texts.begin(), filter.Texts.end(),
                            [](const auto& placed) { return placed.Info.Role == R::Detail; }),
              48 * 6);

    TReportDocument stored;
    TReportGenerator(Sample.Report).Produce(stored);
    const std::string file = testing::TempDir() + "described.vsr";
    SaveNativeReport(stored, file);
    TRecordingFilter reread("");
    TNativeReportReader reader(file);
    ExportReport(reader, reread);
    // Pages read back from a saved file carry no descriptions. They give the same number of texts,
    // but each arrives with a default info.
    EXPECT_EQ(reread.Texts.size(), filter.Texts.size());
    for (const auto& placed : reread.Texts)
        ASSERT_EQ(placed.Info, TReportTextInfo{}) << placed.Text;
    std::remove(file.c_str());
}

} // namespace
