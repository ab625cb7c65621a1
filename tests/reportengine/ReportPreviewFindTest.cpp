// The preview's find bar, thumbnails, keys and remembered settings, driven as a user
// drives them: keys and clicks through QTest.
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/UserConfig.h"
#include "reportengine/ReportFindBar.h"
#include "reportengine/ReportPagePainter.h"
#include "reportengine/ReportPageView.h"
#include "reportengine/ReportPreview.h"
#include "reportengine/ReportThumbnails.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// 120 visits on three pages (47 lines on each full page), all by "Baker" but three:
// "Lefèvre" on page 1, "LEFÈVRE" on page 2 and "Lefevre" on page 3.
TMemoryDataSet FindData() {
    TMemoryDataSet data = MakeVisitDataSet();
    for (int i = 0; i < 120; ++i) {
        const std::string last = i == 5     ? "Lefèvre"
                                 : i == 60  ? "LEFÈVRE"
                                 : i == 110 ? "Lefevre"
                                            : "Baker";
        data.AddRow({std::to_string(10001 + i), "VS" + std::to_string(4400000 + i), "Ann", last,
                     46327.0 + 0.25});
    }
    return data;
}

struct TPreviewUse : ::testing::Test {
    TPreviewUse() { Sample.Report.DataSet = &Data; }
    // Opens a preview, shown and active, as the user sees it.
    std::unique_ptr<TReportPreview> Open() {
        auto preview = std::make_unique<TReportPreview>(Sample.Report);
        preview->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        return preview;
    }
    TReportFindBar& Bar(TReportPreview& preview) { return *preview.findChild<TReportFindBar*>(); }
    TReportPageView& View(TReportPreview& preview) {
        return *preview.findChild<TReportPageView*>();
    }
    QScrollArea& Scroll(TReportPreview& preview) { return *preview.findChild<QScrollArea*>(); }
    // Types text into the find field, one key at a time, and lets the search finish.
    void Type(TReportPreview& preview, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, Bar(preview).Field(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QTRY_VERIFY(!Bar(preview).Searching());
    }

    TTempDir Dir;
    TScopedEnv ConfigHome{"XDG_CONFIG_HOME", Dir.Path().string()};
    TVisitListReport Sample;
    TMemoryDataSet Data = FindData();
};

TEST_F(TPreviewUse, FindsAsTheUserTypesAcrossPagesAndWrapsAtTheEnds) {
    auto preview = Open();
    TReportFindBar& bar = Bar(*preview);
    EXPECT_TRUE(bar.isHidden());
    QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.Field()->hasFocus());

    // Without accents typed, all three spellings are found, one on each page.
    Type(*preview, "lefevre");
    EXPECT_EQ(bar.StatusText(), "1 of 3");
    EXPECT_EQ(preview->CurrentPage(), 1);
    // The hit is marked where the name is drawn on the page.
    const TReportPage& first = preview->Document().Pages()[0];
    const auto hits = bar.HitsOnPage(0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(first.Texts[hits[0].Text].Text, "Lefèvre");
    ASSERT_EQ(View(*preview).Highlights().size(), 1u);
    EXPECT_EQ(View(*preview).Highlights()[0], TextSpanRect(first.Texts[hits[0].Text], 0, 7));
    EXPECT_EQ(View(*preview).CurrentHighlight(), 0);

    struct TStep {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Page;
        const char* Status;
        const char* Notice;
    };
    const TStep steps[] = {
        {Qt::Key_Return, Qt::NoModifier, 2, "2 of 3", ""},
        {Qt::Key_F3, Qt::NoModifier, 3, "3 of 3", ""},
        {Qt::Key_F3, Qt::NoModifier, 1, "1 of 3", "Reached the end; continued from the first page"},
        {Qt::Key_F3, Qt::ShiftModifier, 3, "3 of 3",
         "Reached the start; continued from the last page"},
        {Qt::Key_Return, Qt::ShiftModifier, 2, "2 of 3", ""},
    };
    for (const TStep& step : steps) {
        QTest::keyClick(bar.Field(), step.Key, step.Modifiers);
        EXPECT_EQ(preview->CurrentPage(), step.Page) << step.Status;
        EXPECT_EQ(bar.StatusText(), step.Status);
        EXPECT_EQ(bar.NoticeText(), step.Notice) << step.Status;
    }

    // Moved to another page by hand, the next hit is looked for from there.
    QTest::keyClick(preview.get(), Qt::Key_Home);
    QTest::keyClick(bar.Field(), Qt::Key_F3);
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(bar.StatusText(), "1 of 3");

    // An accent typed must be there, in either case.
    bar.Field()->clear();
    Type(*preview, "lefè");
    EXPECT_EQ(bar.StatusText(), "1 of 2");
    QTest::keyClick(bar.Field(), Qt::Key_F3);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(preview->Document().Pages()[1].Texts[bar.CurrentHit()->Text].Text, "LEFÈVRE");

    // No hit: said so, nothing marked, the page stays.
    Type(*preview, "x");
    EXPECT_EQ(bar.StatusText(), "No match");
    EXPECT_TRUE(View(*preview).Highlights().empty());
    QTest::keyClick(bar.Field(), Qt::Key_F3);
    EXPECT_EQ(preview->CurrentPage(), 2);

    // Escape closes the bar, not the preview, and takes the marks away.
    bar.Field()->setText("Baker");
    QTRY_VERIFY(!bar.Searching());
    EXPECT_FALSE(View(*preview).Highlights().empty());
    QTest::keyClick(bar.Field(), Qt::Key_Escape);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(Scroll(*preview).hasFocus());
    EXPECT_TRUE(View(*preview).Highlights().empty());
    // Opened again, it finds the same text again, from the page shown (page 1 holds 46).
    QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(!bar.Searching());
    EXPECT_EQ(bar.StatusText(), "47 of 117");
    EXPECT_EQ(preview->CurrentPage(), 2);
}

TEST_F(TPreviewUse, FindsOnALongReportPageByPageAndCountsEveryHit) {
    TMemoryDataSet many = MakeVisitDataSet();
    AddVisits(many, 47 * 400); // about 400 pages
    Sample.Report.DataSet = &many;
    auto preview = Open();
    preview->ShowPage(200);
    TReportFindBar& bar = Bar(*preview);
    QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
    Type(*preview, "Okonkwo");
    // The first hit from the page shown on, and every hit counted: 8 visits in every 64.
    ASSERT_TRUE(bar.CurrentHit());
    EXPECT_EQ(bar.CurrentHit()->Page, preview->CurrentPage() - 1);
    EXPECT_GE(preview->CurrentPage(), 200);
    for (int page = 199; page < preview->CurrentPage() - 1; ++page)
        EXPECT_TRUE(bar.HitsOnPage(page).empty()) << page;
    EXPECT_EQ(bar.HitsOnPage(preview->CurrentPage() - 1).front(), *bar.CurrentHit());
    int total = 0;
    for (int page = 0; page < preview->PageCount(); ++page)
        total += static_cast<int>(bar.HitsOnPage(page).size());
    EXPECT_EQ(total, 47 * 400 / 64 * 8 + std::min(8, 47 * 400 % 64));
    EXPECT_EQ(bar.StatusText().section(' ', 2), QString::number(total));
}

TEST_F(TPreviewUse, ThumbnailsAreDrawnWhenSeenAndAClickGoesToThePage) {
    TMemoryDataSet many = MakeVisitDataSet();
    AddVisits(many, 47 * 40);
    Sample.Report.DataSet = &many;
    auto preview = Open();
    EXPECT_FALSE(preview->ThumbnailsShown());
    QTest::keyClick(preview.get(), Qt::Key_F9);
    ASSERT_TRUE(preview->ThumbnailsShown());
    auto& thumbnails = *preview->findChild<TReportThumbnails*>();
    QTRY_VERIFY(thumbnails.Model().DrawnCount() > 0);
    QApplication::processEvents();
    const int seen = thumbnails.Model().DrawnCount();
    EXPECT_LT(seen, 12) << "of 40 pages";

    const QRect third = thumbnails.visualRect(thumbnails.model()->index(2, 0));
    QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(preview->CurrentPage(), 3);
    // The page shown is the one marked, however it was reached.
    QTest::keyClick(preview.get(), Qt::Key_End);
    EXPECT_EQ(thumbnails.currentIndex().row(), preview->PageCount() - 1);
    QApplication::processEvents();
    QTRY_VERIFY(thumbnails.Model().DrawnCount() > seen);
    EXPECT_LT(thumbnails.Model().DrawnCount(), 2 * seen + 2) << "the pages between are skipped";

    QTest::keyClick(preview.get(), Qt::Key_F9);
    EXPECT_FALSE(preview->ThumbnailsShown());
}

void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(TPreviewUse, ArrowsWheelZoomKeysAndThePageField) {
    auto preview = Open();
    QScrollArea& scroll = Scroll(*preview);
    QScrollBar* bar = scroll.verticalScrollBar();
    EXPECT_TRUE(scroll.hasFocus());
    preview->ZoomTo(1.0); // taller than the window
    ASSERT_GT(bar->maximum(), 0);

    // Within a page the arrows and the wheel scroll; at its end they go on to the next.
    QTest::keyClick(&scroll, Qt::Key_Down);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(preview->CurrentPage(), 1);
    bar->setValue(bar->maximum());
    QTest::keyClick(&scroll, Qt::Key_Down);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&scroll, Qt::Key_Up);
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    Wheel(scroll.viewport(), -120);
    EXPECT_EQ(preview->CurrentPage(), 2);
    Wheel(scroll.viewport(), -120);
    EXPECT_EQ(preview->CurrentPage(), 2) << "the wheel scrolls first";
    EXPECT_GT(bar->value(), 0);
    Wheel(scroll.viewport(), 120);
    Wheel(scroll.viewport(), 120);
    EXPECT_EQ(preview->CurrentPage(), 1);
    // At the last page's end there is nowhere to go.
    preview->LastPage();
    bar->setValue(bar->maximum());
    Wheel(scroll.viewport(), -120);
    EXPECT_EQ(preview->CurrentPage(), 3);

    // Ctrl with the wheel or plus and minus zooms; Ctrl+0 fits the page again.
    Wheel(scroll.viewport(), 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 1.25);
    QTest::keyClick(preview.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 1.0);
    QTest::keyClick(preview.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 1.25);
    QTest::keyClick(preview.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_LE(2794 * preview->Zoom() * 96 / 254, scroll.viewport()->height());

    // A fitted page has no side to scroll along: left and right turn pages.
    QTest::keyClick(&scroll, Qt::Key_Left);
    EXPECT_EQ(preview->CurrentPage(), 2);
    QTest::keyClick(&scroll, Qt::Key_Right);
    EXPECT_EQ(preview->CurrentPage(), 3);

    // The page number field: type a number, Enter goes there.
    QLineEdit* pageField = nullptr;
    for (QLineEdit* edit : preview->findChildren<QLineEdit*>())
        if (edit != Bar(*preview).Field())
            pageField = edit;
    ASSERT_NE(pageField, nullptr);
    EXPECT_EQ(pageField->text(), "3");
    QTest::mouseClick(pageField, Qt::LeftButton);
    pageField->selectAll();
    QTest::keyClicks(pageField, "2");
    QTest::keyClick(pageField, Qt::Key_Return);
    EXPECT_EQ(preview->CurrentPage(), 2);
    pageField->selectAll();
    QTest::keyClicks(pageField, "99");
    QTest::keyClick(pageField, Qt::Key_Return);
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_EQ(pageField->text(), "3");
}

TEST_F(TPreviewUse, RemembersTheWindowZoomAndThumbnailsForTheNextPreview) {
    {
        auto preview = Open();
        preview->resize(640, 480);
        preview->ZoomTo(1.5);
        QTest::keyClick(preview.get(), Qt::Key_F9);
        QTest::keyClick(preview.get(), Qt::Key_Escape); // closes the preview
        EXPECT_FALSE(preview->isVisible());
    }
    EXPECT_TRUE(QFileInfo::exists(UserSettingsFile()));
    EXPECT_EQ(QFileInfo(UserSettingsFile()).absolutePath().toStdString(),
              (Dir / "vitalstep").string());
    {
        auto preview = Open();
        EXPECT_EQ(preview->size(), QSize(640, 480));
        EXPECT_DOUBLE_EQ(preview->Zoom(), 1.5);
        EXPECT_TRUE(preview->ThumbnailsShown());
        preview->ZoomToWidth();
        QTest::keyClick(preview.get(), Qt::Key_F9);
        preview->reject();
    }
    auto preview = Open();
    EXPECT_FALSE(preview->ThumbnailsShown());
    // Fitted to the width again, whatever the width is now.
    QScrollArea& scroll = Scroll(*preview);
    EXPECT_LE(2159 * preview->Zoom() * 96 / 254, scroll.viewport()->width());
    EXPECT_GT(2159 * preview->Zoom() * 96 / 254, scroll.viewport()->width() - 60);
}

TEST_F(TPreviewUse, SaveAndOpenStartInTheFolderLastUsedForEach) {
    TScopedScriptedUI ui;
    const std::filesystem::path documents = Dir / "home" / "Documents";
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(Dir / "saved");
    TScopedEnv home("HOME", (Dir / "home").string());
    TReportPreview preview(Sample.Report);

    ui.Script.SaveAnswers.push_back(TSaveFileAnswer{(Dir / "saved" / "a.vsr").string(), 0});
    preview.SaveReport();
    ui.Script.SaveAnswers.push_back(std::nullopt);
    preview.SaveReport();
    ui.Script.OpenAnswers.push_back((Dir / "saved" / "a.vsr").string());
    preview.OpenReport();
    ui.Script.OpenAnswers.push_back(std::nullopt);
    preview.OpenReport();
    ASSERT_EQ(ui.Script.SaveRequests.size(), 2u);
    ASSERT_EQ(ui.Script.OpenRequests.size(), 2u);
    EXPECT_EQ(ui.Script.SaveRequests[0].Directory, documents.string());
    EXPECT_EQ(ui.Script.SaveRequests[1].Directory, (Dir / "saved").string());
    // Opening has a folder of its own.
    EXPECT_EQ(ui.Script.OpenRequests[0].Directory, documents.string());
    EXPECT_EQ(ui.Script.OpenRequests[1].Directory, (Dir / "saved").string());

    // A folder since removed is no place to start.
    std::filesystem::remove_all(Dir / "saved");
    ui.Script.SaveAnswers.push_back(std::nullopt);
    preview.SaveReport();
    EXPECT_EQ(ui.Script.SaveRequests[2].Directory, documents.string());
}

} // namespace
