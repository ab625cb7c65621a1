/*
 * Tests the usage-report entry dialog: its fixed layout, tab order and Escape handling, and the
 * six range buttons that fill the from and to fields from a fixed clock. It also tests the
 * warnings Preview and Print give for bad dates, the handoff of good dates to the report, and the
 * Export button writing quoted lines through a scripted save dialog. Each test gets a fresh dialog
 * on 10 March 2024 from SetUp, held in a QPointer that becomes null once the dialog frees itself.
 * The export fixture creates real tables and rows before the dialog opens.
 */
#include "report/RptEntry.h"
#include "club/ClubTables.h"
#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "platform/ScriptedUserInterface.h"
#include "report/DateDrop.h"
#include "tests/club/ClubFixture.h"
#include "tests/report/ReportClub.h"
#include "tests/support/TestDates.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compared verbatim with the warning the dialog shows, including its wording.
const char RangeWarning[] = "Both the from date and the to date must be entered and the to "
                            "date must be equal to or greater then the from date.";

class RptEntryTest : public ::testing::Test {
protected:
    void SetUp() override { Open(Date(2024, 3, 10)); }
    void TearDown() override {
        // If the dialog has already freed itself the QPointer is null, and deleting null does
        // nothing.
        delete FForm.data();
        Clock::SetFixed(std::nullopt);
        Regional() = TRegionalSettings{};
    }

    // Shows a new dialog on the given day (at a quarter past three in the afternoon).
    void Open(TDateTime today) {
        delete FForm.data();
        // 0.635 of a day is 15.24 hours, so the ranges below must come from the day alone and
        // ignore the time of day.
        Clock::SetFixed(today + 0.635);
        FForm = new TfrmRptEntry;
        FForm->show();
    }

    // On the round button itself: a radio button takes clicks on its button and caption.
    void ClickRange(int item) {
        QRadioButton* button = FForm->RangeItems[item];
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    std::pair<std::string, std::string> Dates() const {
        // The raw texts of the two date fields, compared as the user sees them.
        return {FForm->SDate->Text(), FForm->EDate->Text()};
    }

    TScopedScriptedUI FUI;
    QPointer<TfrmRptEntry> FForm;
};

TEST_F(RptEntryTest, LaysOutTheDialog) {
    EXPECT_EQ(FForm->windowTitle(), "Change Report Name");
    // Minimum equal to maximum means the dialog cannot be resized.
    EXPECT_EQ(FForm->size(), QSize(345, 320));
    EXPECT_EQ(FForm->minimumSize(), FForm->maximumSize());
    const Qt::WindowFlags flags = FForm->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Dialog));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(FForm->font().pixelSize(), 11);

    const struct {
        QWidget* Control;
        QRect Place;
        QString Text;
        bool Bold;
        int PixelSize;
    } controls[] = {
        {FForm->Label1, {45, 11, 243, 20}, "Vitalstep Usage Report", true, 16},
        {FForm->lblTitle,
         {18, 44, 295, 16},
         "Select the date range for the Usage report.",
         true,
         13},
        {FForm->Range, {12, 68, 321, 97}, "Report Range", true, 11},
        {FForm->Label2, {12, 184, 59, 13}, "From Date", true, 11},
        {FForm->SDate, {75, 180, 97, 21}, "", false, 11},
        {FForm->Label3, {182, 184, 47, 13}, "To Date", true, 11},
        {FForm->EDate, {236, 180, 97, 21}, "", false, 11},
        {FForm->btnPreview, {7, 280, 75, 25}, "Preview", false, 11},
        {FForm->btnPrint, {87, 280, 75, 25}, "Print", false, 11},
        {FForm->BitBtn1, {175, 280, 75, 25}, "Export", false, 11},
        {FForm->btnCancel, {263, 280, 75, 25}, "Cancel", false, 11},
    };
    for (const auto& c : controls) {
        QString text;
        // Date fields are none of these three types, so their text stays empty and matches the ""
        // rows in the table.
        if (auto* label = qobject_cast<QLabel*>(c.Control))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(c.Control))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(c.Control))
            text = group->title();
        SCOPED_TRACE(c.Control->metaObject()->className() + (" " + text.toStdString()));
        EXPECT_EQ(c.Control->geometry(), c.Place);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(c.Control->font().bold(), c.Bold);
        EXPECT_EQ(c.Control->font().pixelSize(), c.PixelSize);
    }
    // The three picture buttons need a non-null 16×16 icon; Cancel has no icon check.
    for (QPushButton* pictured : {FForm->btnPreview, FForm->btnPrint, FForm->BitBtn1}) {
        EXPECT_FALSE(pictured->icon().isNull()) << pictured->text().toStdString();
        EXPECT_EQ(pictured->iconSize(), QSize(16, 16));
    }

    // Two columns, filled top to bottom, in this order.
    const char* const items[] = {"Today",     "This Week", "This Month",
                                 "Yesterday", "Last Week", "Last Month"};
    // Items 0–2 form the left column and 3–5 the right one; RangeItems[i % 3] is the item in the
    // same row of the left column.
    for (int i = 0; i < TfrmRptEntry::RangeItemCount; ++i) {
        QRadioButton* item = FForm->RangeItems[i];
        EXPECT_EQ(item->text(), items[i]);
        EXPECT_TRUE(item->font().bold());
        EXPECT_EQ(item->parentWidget(), FForm->Range);
        const QRadioButton* leftNeighbour = FForm->RangeItems[i % 3];
        const QRadioButton* above = FForm->RangeItems[i - i % 3];
        if (i >= 3)
            EXPECT_GT(item->x(), leftNeighbour->x() + leftNeighbour->width() - 1);
        else
            EXPECT_EQ(item->x(), FForm->RangeItems[0]->x());
        if (i % 3 != 0)
            EXPECT_GT(item->y(), FForm->RangeItems[i - 1]->y());
        else
            EXPECT_EQ(item->y(), above->y());
        EXPECT_LE(item->geometry().bottom(), FForm->Range->height());
    }
}

TEST_F(RptEntryTest, TabsThroughTheControlsInOrderAndEscCancels) {
    QApplication::setActiveWindow(FForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm));
    FForm->btnPreview->setFocus();
    // The chain wraps from Export back to Preview, and the first range item sits between Cancel
    // and the date fields.
    const QWidget* expected[] = {FForm->btnPrint,  FForm->btnCancel, FForm->RangeItems[0],
                                 FForm->SDate,     FForm->EDate,     FForm->BitBtn1,
                                 FForm->btnPreview};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << next->objectName().toStdString();
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(FForm->isVisible());
    // Closing only schedules deletion; delivering the deferred-delete events frees the dialog and
    // nulls the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FForm.isNull()); // closing frees the dialog
}

TEST_F(RptEntryTest, OpensWithTodayChosen) {
    EXPECT_EQ(FForm->RangeItemIndex(), TfrmRptEntry::riToday);
    EXPECT_TRUE(FForm->RangeItems[0]->isChecked());
    // "Today" runs from today to tomorrow, written as month/day/year without leading zeros.
    EXPECT_EQ(Dates(), std::make_pair(std::string("3/10/2024"), std::string("3/11/2024")));
}

TEST_F(RptEntryTest, EachRangeOnChosenDays) {
    using TPair = std::pair<std::string, std::string>;
    // Weeks run Monday to Sunday, "Yesterday" is yesterday to today, and months run from the first
    // to the last day. For example, Friday 31 March 2023 gives This Week 3/27–4/2 and Last Week
    // 3/20–3/26.
    const struct {
        TDateTime Today;
        TPair Ranges[TfrmRptEntry::RangeItemCount]; // in item order
    } days[] = {
        {Date(2024, 3, 10), // a Sunday
         {{"3/10/2024", "3/11/2024"},
          {"3/4/2024", "3/10/2024"},
          {"3/1/2024", "3/31/2024"},
          {"3/9/2024", "3/10/2024"},
          {"2/26/2024", "3/3/2024"},
          {"2/1/2024", "2/29/2024"}}},
        {Date(2024, 3, 4), // a Monday
         {{"3/4/2024", "3/5/2024"},
          {"3/4/2024", "3/10/2024"},
          {"3/1/2024", "3/31/2024"},
          {"3/3/2024", "3/4/2024"},
          {"2/26/2024", "3/3/2024"},
          {"2/1/2024", "2/29/2024"}}},
        {Date(2024, 3, 31), // leap year, a Sunday
         {{"3/31/2024", "4/1/2024"},
          {"3/25/2024", "3/31/2024"},
          {"3/1/2024", "3/31/2024"},
          {"3/30/2024", "3/31/2024"},
          {"3/18/2024", "3/24/2024"},
          {"2/1/2024", "2/29/2024"}}},
        {Date(2023, 3, 31), // common year, a Friday
         {{"3/31/2023", "4/1/2023"},
          {"3/27/2023", "4/2/2023"},
          {"3/1/2023", "3/31/2023"},
          {"3/30/2023", "3/31/2023"},
          {"3/20/2023", "3/26/2023"},
          {"2/1/2023", "2/28/2023"}}},
        {Date(2024, 1, 1), // a Monday, first of the year
         {{"1/1/2024", "1/2/2024"},
          {"1/1/2024", "1/7/2024"},
          {"1/1/2024", "1/31/2024"},
          {"12/31/2023", "1/1/2024"},
          {"12/25/2023", "12/31/2023"},
          {"12/1/2023", "12/31/2023"}}},
    };
    for (const auto& day : days) {
        Open(day.Today);
        EXPECT_EQ(Dates(), day.Ranges[0]) << "opening on " << day.Today;
        // Around the group and back to "Today", each by a click.
        for (int item : {1, 2, 3, 4, 5, 0}) {
            ClickRange(item);
            EXPECT_EQ(FForm->RangeItemIndex(), item);
            EXPECT_EQ(Dates(), day.Ranges[item]) << "day " << day.Today << ", item " << item;
        }
    }
}

TEST_F(RptEntryTest, TypingADateClearsTheRangeAndAClickRestoresIt) {
    // Starting from another item ensures the This Week click inside the loop is a real change.
    ClickRange(TfrmRptEntry::riLastMonth);
    for (TtlsDateDropDown* field : {FForm->SDate, FForm->EDate}) {
        ClickRange(TfrmRptEntry::riThisWeek);
        field->setFocus();
        field->end(false);
        // One backspace at the end removes the year's last digit, and any edit clears the chosen
        // range.
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(FForm->RangeItemIndex(), -1);
        for (QRadioButton* item : FForm->RangeItems)
            EXPECT_FALSE(item->isChecked());
    }
    // SDate was restored by the second This Week click, and only EDate still lacks its last digit.
    EXPECT_EQ(Dates(), std::make_pair(std::string("3/4/2024"), std::string("3/10/202")));

    ClickRange(TfrmRptEntry::riToday);
    EXPECT_EQ(FForm->RangeItemIndex(), TfrmRptEntry::riToday);
    EXPECT_EQ(Dates(), std::make_pair(std::string("3/10/2024"), std::string("3/11/2024")));
}

TEST_F(RptEntryTest, ClickingTheChosenItemAgainChangesNothing) {
    ClickRange(TfrmRptEntry::riThisMonth);
    // Typing a date leaves no item chosen, even though This Month stays the last one clicked.
    FForm->SDate->SetText("3/5/2024");     // clears the choice...
    ClickRange(TfrmRptEntry::riThisMonth); // ...so this is a new choice
    EXPECT_EQ(FForm->SDate->Text(), "3/1/2024");
    ClickRange(TfrmRptEntry::riThisMonth);
    EXPECT_EQ(FForm->RangeItemIndex(), TfrmRptEntry::riThisMonth);
    EXPECT_EQ(FForm->SDate->Text(), "3/1/2024");
}

TEST_F(RptEntryTest, InvalidDatesWarnAndRunNoReport) {
    const struct {
        const char* From;
        const char* To;
    } cases[] = {
        {"", "3/11/2024"},          {"abc", "3/11/2024"},       {"3/11/2024", ""},
        {"3/11/2024", "2/30/2024"}, {"3/11/2024", "3/10/2024"}, {"12/31/49", "1/1/50"},
    };
    for (QPushButton* button : {FForm->btnPreview, FForm->btnPrint}) {
        for (const auto& c : cases) {
            FUI.Script.Boxes.clear();
            FForm->SDate->SetText(c.From);
            FForm->EDate->SetText(c.To);
            QTest::mouseClick(button, Qt::LeftButton);
            SCOPED_TRACE(button->text().toStdString() + " " + c.From + " - " + c.To);
            ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
            EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Warning);
            EXPECT_EQ(FUI.Script.Boxes[0].Caption, "Warning");
            EXPECT_EQ(FUI.Script.Boxes[0].Text, RangeWarning);
        }
    }
    // Warnings leave the dialog open with its fields as typed.
    EXPECT_TRUE(FForm->isVisible()); // the dialog stays for the next request
}

TEST_F(RptEntryTest, ValidDatesGoToTheReport) {
    const TReportClub club;
    const struct {
        const char* From;
        const char* To;
    } cases[] = {{"3/10/2024", "3/10/2024"}, {"3/1/24", "3/31/2024"}, {"1/1/50", "12/31/49 "}};
    for (QPushButton* button : {FForm->btnPreview, FForm->btnPrint}) {
        for (const auto& c : cases) {
            FUI.Script.Boxes.clear();
            FForm->SDate->SetText(c.From);
            FForm->EDate->SetText(c.To);
            QTest::mouseClick(button, Qt::LeftButton);
            SCOPED_TRACE(button->text().toStdString() + " " + c.From + " - " + c.To);
            // The club has no visits: the report itself answers.
            ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
            EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Warning);
            EXPECT_EQ(FUI.Script.Boxes[0].Text, "There is no data for the selected dates.");
        }
    }
}

// A club with one enrolled member who came on 9 and 10 March 2024 (the dialog's today
// is 10 March), and the dialog's export answered with a file in it.
class RptEntryExportTest : public RptEntryTest {
protected:
    void SetUp() override {
        // Tables are created before the base SetUp opens the dialog, so they exist for its first
        // query.
        for (const ClubTables::TTableDefinition& table : ClubTables::Definitions())
            FClub.Exec(table.Name, table.CreateSql);
        FClub.Exec("lead", "INSERT INTO lead VALUES (1, '7', 'Zoë', 'Smith, Jr.', 'NV1', 1)");
        // The timestamps are day serials plus a fraction: +0.25 is 06:00 and +0.5 is 12:00.
        FClub.Exec(
            "ckusage",
            {"INSERT INTO ckusage VALUES (1, " + std::to_string(Date(2024, 3, 9)) + " + 0.25)",
             "INSERT INTO ckusage VALUES (1, " + std::to_string(Date(2024, 3, 10)) + " + 0.5)"});
        // Calls the base SetUp last, so the dialog opens on 10 March 2024 after the data exists.
        RptEntryTest::SetUp();
    }
    std::string Export(const std::string& from, const std::string& to) {
        FForm->SDate->SetText(from);
        FForm->EDate->SetText(to);
        FUI.Script.Boxes.clear();
        // Queued before the click so the scripted save dialog answers with this file.
        FUI.Script.SaveAnswers.push_back(TSaveFileAnswer{FFile.string(), 0});
        QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
        return ReadFileBytes(FFile);
    }

    TClubFixture FClub;
    // Initialised after FClub because of declaration order, so DataDir is already available.
    std::filesystem::path FFile = FClub.DataDir().parent_path() / "usage.txt";
};

// Every field is quoted, the comma in the last name stays inside its quotes, and each line ends in
// CR LF.
const char Mar9Line[] = "\"7\",\"NV1\",\"Zo\xEB\",\"Smith, Jr.\",\"03/09/2024\",\"06:00:00\"\r\n";
const char Mar10Line[] = "\"7\",\"NV1\",\"Zo\xEB\",\"Smith, Jr.\",\"03/10/2024\",\"12:00:00\"\r\n";

TEST_F(RptEntryExportTest, AsksForTheFileAndExportsWhatTheTwoFieldsHold) {
    // Today's range, as the dialog opens: today's visits.
    FUI.Script.SaveAnswers.push_back(TSaveFileAnswer{FFile.string(), 0});
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(FUI.Script.SaveRequests.size(), 1u);
    const TSaveFileRequest& request = FUI.Script.SaveRequests[0];
    EXPECT_EQ(request.FileName, "Export.txt");
    EXPECT_TRUE(request.Filters.empty());
    EXPECT_EQ(request.DefaultExtension, "");
    EXPECT_FALSE(request.PromptOverwrite);
    // The opening range 3/10–3/11 takes only the 10 March noon visit.
    EXPECT_EQ(ReadFileBytes(FFile), Mar10Line);
    // Never the working directory: the next export starts where this one went.
    EXPECT_FALSE(request.Directory.empty());
    // A cancelled save still records its request, so the directory offered the second time can be
    // checked.
    FUI.Script.SaveAnswers.push_back(std::nullopt);
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(FUI.Script.SaveRequests.size(), 2u);
    EXPECT_EQ(FUI.Script.SaveRequests[1].Directory, FFile.parent_path().string());
    // The one box is from the first export; the cancelled one added none.
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Information);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "Export Finished.");

    // No validation: an empty from-date is day 0, an empty to-date or reversed dates give
    // an empty file; each export replaces the last one and is reported finished.
    const struct {
        const char* From;
        const char* To;
        std::string Expected;
    } cases[] = {
        {"3/9/24", "3/11/2024", std::string(Mar9Line) + Mar10Line},
        {"", "3/10/2024", Mar9Line},
        {"3/9/2024", "", ""},
        {"3/11/2024", "3/9/2024", ""},
        {"13/45/2024", "3/10/2024", Mar9Line}, // a text that is not a date counts as day 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Export(c.From, c.To), c.Expected) << c.From << " - " << c.To;
        ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
        EXPECT_EQ(FUI.Script.Boxes[0].Text, "Export Finished.");
    }
    EXPECT_TRUE(FForm->isVisible());
}

TEST_F(RptEntryExportTest, CancellingTheSaveDialogDoesNothing) {
    FUI.Script.SaveAnswers.push_back(std::nullopt);
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    // Cancelling shows no box and does not create the file.
    EXPECT_TRUE(FUI.Script.Boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(FFile));
}

TEST_F(RptEntryExportTest, AnErrorIsShownInsteadOfFinished) {
    FUI.Script.SaveAnswers.push_back(
        TSaveFileAnswer{(FClub.DataDir().parent_path() / "missing" / "x.txt").string(), 0});
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_NE(FUI.Script.Boxes[0].Text.find("Cannot create file"), std::string::npos);

    WriteFileBytes(FFile, "last month's export");
    // Removing the lead table makes the export's query fail.
    std::filesystem::remove(FClub.TableFile("lead"));
    FUI.Script.Boxes.clear();
    FUI.Script.SaveAnswers.push_back(TSaveFileAnswer{FFile.string(), 0});
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    // The failed query leaves the previous file's bytes as they were.
    EXPECT_EQ(ReadFileBytes(FFile), "last month's export");
}

} // namespace
