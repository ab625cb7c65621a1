/*
 * Tests the report preview window and the page painter over the visit sample. Each test builds the
 * report over its own rows, then works a preview with keys, zoom calls, a scripted file dialog or
 * a scripted modal window. It then checks page text, zoom, saved files and Sample.Passes. The
 * report's BeforePrint raises Passes, so the count shows which actions run the report again and
 * which reuse the pages already held. InkColumns paints a single page into an image so that
 * alignment, cutting and fills can be measured in pixels.
 */
#include "reportengine/ReportPreview.h"
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "platform/ScriptedUserInterface.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportPagePainter.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order before the body runs, so the body can fill Data and then
// point the report at it.
struct TPreviewFixture : ::testing::Test {
    TPreviewFixture() {
        AddVisits(Data, 120); // three pages
        Sample.Report.DataSet = &Data;
    }
    TVisitListReport Sample;
    TMemoryDataSet Data = MakeVisitDataSet();
    TTempDir Dir;
};

// Width in screen pixels of the Letter sheet, 2159 units wide, at 254 units and 96 pixels per
// inch: at zoom 1.0 that is 8.5 × 96 = 816 pixels.
double SheetWidth(double zoom) {
    return 2159 * zoom * 96 / 254;
}

TEST_F(TPreviewFixture, OpensFittedAndPagesWithTheKeyboard) {
    TReportPreview preview(Sample.Report);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    EXPECT_EQ(preview.windowTitle(), "Transaction Detail Report");
    // Building the preview runs the report once, before it is shown.
    EXPECT_EQ(Sample.Passes, 1);
    EXPECT_EQ(preview.PageText(), "Page 1 of 3");

    // The whole sheet fits the window at first.
    const QScrollArea* scroll = preview.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QSize room = scroll->viewport()->size();
    // The fit is chosen by height: the sheet's height fits the viewport with less than 60 pixels
    // to spare, and its narrower width fits too.
    EXPECT_LE(SheetWidth(preview.Zoom()), room.width());
    EXPECT_LE(2794 * preview.Zoom() * 96 / 254, room.height());
    EXPECT_GT(2794 * preview.Zoom() * 96 / 254, room.height() - 60);

    struct TKeyStep {
        Qt::Key Key;
        int Page;
    };
    // PageDown on the last page and PageUp on the first leave the page where it is, so the pairs
    // test clamping as well as moving.
    const TKeyStep steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                              {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1},   {Qt::Key_End, 3},
                              {Qt::Key_PageUp, 2}};
    for (const TKeyStep& step : steps) {
        QTest::keyClick(&preview, step.Key);
        EXPECT_EQ(preview.CurrentPage(), step.Page) << "after key " << step.Key;
    }
    EXPECT_EQ(preview.PageText(), "Page 2 of 3");

    // The zoom steps go from 1.0 to 1.25, back to 1.0 and then to 0.8.
    preview.ZoomTo(1.0);
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    preview.ZoomIn();
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.25);
    preview.ZoomOut();
    preview.ZoomOut();
    EXPECT_DOUBLE_EQ(preview.Zoom(), 0.8);
    preview.ZoomToWidth();
    // Lets the pending layout events run, so the viewport width read next reflects the new zoom.
    QApplication::processEvents();
    EXPECT_LE(SheetWidth(preview.Zoom()), scroll->viewport()->width());
    EXPECT_GT(SheetWidth(preview.Zoom()), scroll->viewport()->width() - 60);
    // The page view is no bitmap: it paints the page again at every zoom.
    EXPECT_EQ(Sample.Passes, 1);
}

// With no rows and PrintIfEmpty off, the report yields no pages: page 0 stands for "none", and the
// page moves below do nothing.
TEST(ReportPreview, ReportWithoutPages) {
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    sample.Report.DataSet = &data; // no rows, and not printed when empty
    TReportPreview preview(sample.Report);
    EXPECT_EQ(preview.PageCount(), 0);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_EQ(preview.PageText(), "No pages");
    preview.NextPage();
    preview.LastPage();
    EXPECT_EQ(preview.CurrentPage(), 0);
}

// The script presses Escape in the modal preview, and PreviewReport returns once that window has
// closed.
TEST_F(TPreviewFixture, EscapeClosesTheModalPreview) {
    TModalScript script({[](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }});
    PreviewReport(Sample.Report);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Sample.Passes, 1);
}

TEST_F(TPreviewFixture, SavesAgainAndOpensSavedReports) {
    TScopedScriptedUI ui;
    TReportPreview preview(Sample.Report);
    const std::string saved = (Dir / "november.vsr").string();

    // Save runs one more pass, which counts the visits afresh.
    ui.Script.SaveAnswers.push_back(TSaveFileAnswer{saved, 0});
    // The save dialog is answered with the .vsr name and filter 0, the native format.
    preview.SaveReport();
    EXPECT_EQ(Sample.Passes, 2);
    TReportDocument file;
    TNativeReportReader(saved).Produce(file);
    ASSERT_EQ(file.PageCount(), 3);
    // The summary's caption is set while the report runs, so the last text on page 3 carries the
    // full count.
    EXPECT_EQ(file.Pages()[2].Texts.back().Text, "Total Visits  120");

    // Open shows the saved pages in place of the report's, exactly.
    TVisitListReport other;
    TMemoryDataSet otherData = MakeVisitDataSet();
    AddVisits(otherData, 5);
    other.Report.DataSet = &otherData;
    other.Report.Title = "Another";
    // Five rows fit on one page, so a later count of 3 can only come from the opened file.
    TReportPreview second(other.Report);
    EXPECT_EQ(second.PageCount(), 1);
    ui.Script.OpenAnswers.push_back(saved);
    second.OpenReport();
    ASSERT_EQ(ui.Script.OpenRequests.size(), 1u);
    EXPECT_EQ(ui.Script.OpenRequests[0].Filters,
              std::vector<std::string>{"Vitalstep Report (*.VSR)"});
    // The title comes from the opened file, not from other.Report.Title, which is "Another".
    EXPECT_EQ(second.windowTitle(), "Transaction Detail Report");
    EXPECT_EQ(second.PageText(), "Page 1 of 3");
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(second.Document().Pages()[p].Texts, file.Pages()[p].Texts);

    // Saving what was opened writes the same file; the other report is not run again.
    const std::string copy = (Dir / "copy.vsr").string();
    ui.Script.SaveAnswers.push_back(TSaveFileAnswer{copy, 0});
    second.SaveReport();
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(saved));
    // Still only the construction pass: saving opened pages writes the held document without
    // running the report.
    EXPECT_EQ(other.Passes, 1);

    // A file that is no report leaves the pages shown as they were.
    WriteFileBytes(Dir / "notes.txt", "just notes");
    ui.Script.OpenAnswers.push_back((Dir / "notes.txt").string());
    // Opening a text file shows an error box, and the three pages from the saved report stay in
    // place.
    second.OpenReport();
    EXPECT_EQ(second.PageCount(), 3);
    ASSERT_EQ(ui.Script.Boxes.size(), 1u);
    EXPECT_EQ(ui.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_NE(ui.Script.Boxes[0].Text.find("is not a saved report"), std::string::npos);
}

// Paints one page into an image at 1 pixel per engine unit and returns the columns that
// hold dark pixels in the row band [top, top + 40).
std::pair<int, int> InkColumns(const TReportPage& page, int top) {
    // The image is white and 600 × 200, and the painter runs at scale 1.0, so a pixel column is an
    // engine-unit x position.
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, 1.0);
    painter.end();
    int first = -1;
    int last = -1;
    // Only the 40 rows from top are scanned; both results stay -1 when no pixel in the band is
    // dark.
    for (int y = top; y < top + 40; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The text's background is clWhite, so only the glyphs are dark. Each placement differs just in x,
// alignment and box width.
TEST(ReportPagePainter, AlignsCutsAndFillsAsTheDisplayListSays) {
    const TFontSpec font{"Arial", 12};
    const std::string text = "WWWWWWWWWWWW";
    TReportPage page;
    auto place = [&](double x, TTextAlignment alignment, double box) {
        page.Texts = {TReportText{x, 10, &font, clWhite, alignment, box, text, {}}};
        return InkColumns(page, 10);
    };
    const auto [left, leftEnd] = place(100, TTextAlignment::Left, 0);
    EXPECT_NEAR(left, 100, 3);
    const int width = leftEnd - left;
    EXPECT_GT(width, 200); // twelve capital Ws at 12 points: about 90 pixels, times 2.6
    const auto [right, rightEnd] = place(500, TTextAlignment::Right, 0);
    EXPECT_NEAR(rightEnd, 500, 3);
    // Right alignment puts x at the ink's right end and keeps the same ink width as the
    // left-aligned run.
    EXPECT_NEAR(rightEnd - right, width, 2);
    const auto [centre, centreEnd] = place(300, TTextAlignment::Center, 0);
    EXPECT_NEAR((centre + centreEnd) / 2.0, 300, 3);
    // A fixed box narrower than the text cuts it at the box's edge.
    const auto [cut, cutEnd] = place(100, TTextAlignment::Left, 80);
    EXPECT_NEAR(cut, 100, 3);
    // An 80-unit box starting at 100 cuts the ink at 180, although the uncut text is over 200
    // wide.
    EXPECT_LE(cutEnd, 180);

    // Graphics and non-white backgrounds are filled.
    page.Texts = {TReportText{100, 10, &font, 0x000000FF, TTextAlignment::Left, 150, "", {}}};
    page.Graphics = {TReportGraphic{20, 100, 300, 5, clBlack}};
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, 1.0);
    painter.end();
    // The box spans 100 to 250, so the point at 150 takes the red fill even with empty text, and
    // 260 lies outside the box.
    EXPECT_EQ(image.pixel(150, 15), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(260, 15), qRgb(255, 255, 255));
    // The graphic's rectangle begins at (20, 100) and covers (100, 102), so that point is painted
    // solid black.
    EXPECT_EQ(image.pixel(100, 102), qRgb(0, 0, 0));
}

// Rejecting the print dialog makes PrintReport return false, and the report never runs, since no
// page is produced before the dialog is accepted.
TEST_F(TPreviewFixture, CancellingThePrintDialogPrintsNothing) {
    TModalScript script(
        {[](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
    EXPECT_FALSE(PrintReport(Sample.Report));
    EXPECT_EQ(Sample.Passes, 0);
}

} // namespace
