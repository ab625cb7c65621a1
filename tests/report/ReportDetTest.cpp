/*
 * Tests the member attendance report end to end. A fixture fixes the clock and builds a club whose
 * enrolled and unenrolled members have visits in and around January 2026. ShowAttendanceReport is
 * then driven through scripted modal dialogs (the preview and the print dialog), and the documents
 * it produces are checked. Summarize flattens each page into header texts, six-field detail lines
 * and the trailing total, so most tests compare strings rather than positions; only the first-page
 * layout test checks coordinates and fonts. The data tests run on both backends, and the PDF
 * checks run only when pdftotext is installed.
 */
#include "report/ReportDet.h"
#include "report/AttendanceReportView.h"
#include "report/QueryDataSet.h"

#include "ReportClub.h"
#include "config/TlsIniFile.h"
#include "database/DatabaseError.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "platform/ScriptedUserInterface.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportGenerator.h"
#include "reportengine/ReportPreview.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps the page's own text order, which Summarize relies on to split the header, the detail
// groups and the total.
std::vector<std::string> PageTexts(const TReportPage& page) {
    std::vector<std::string> texts;
    for (const TReportText& text : page.Texts)
        texts.push_back(text.Text);
    return texts;
}

// The detail lines of a document: every text on the detail rows, one string per row.
struct TDocumentSummary {
    // Six detail texts per line joined by '|', so one string comparison checks a whole row.
    std::vector<std::string> Lines;  // "memberno|blue|first|last|date|time"
    // Stays empty unless some page has texts left over after its whole groups of six; a later page
    // overwrites an earlier one.
    std::string Total;               // the last page's last text
    std::vector<std::string> Header; // the first page's header texts
};

// Each page must open with the ten header texts, followed by detail texts in groups of six, with
// anything shorter at the end taken as the total. Example: 10 header + 24 detail + 1 total = 35
// texts; groups start at 10, 16, 22 and 28, and at 34 the check 34 + 6 <= 35 fails, so texts[34]
// becomes Total.
TDocumentSummary Summarize(const TReportDocument& document) {
    TDocumentSummary summary;
    for (const TReportPage& page : document.Pages()) {
        const std::vector<std::string> texts = PageTexts(page);
        // The header's ten texts open every page.
        EXPECT_GE(texts.size(), 10u);
        // Only the first page's header is kept; later pages are checked for title and page number
        // only.
        if (summary.Header.empty())
            summary.Header.assign(texts.begin(), texts.begin() + 10);
        EXPECT_EQ(texts[1], "Vitalstep Member Attendance Report");
        // The page number text must match the page's own Number, so a wrong page sequence shows up
        // here.
        EXPECT_EQ(texts[3], "Page " + std::to_string(page.Number));
        size_t i = 10;
        // The `i + 6 <= size` test stops before a partial group, so the summary text is never
        // glued into a detail line.
        for (; i + 6 <= texts.size(); i += 6) {
            std::string line;
            for (size_t k = 0; k < 6; ++k)
                line += (k ? "|" : "") + texts[i + k];
            summary.Lines.push_back(line);
        }
        if (i < texts.size())
            summary.Total = texts.back();
    }
    return summary;
}

// Answers the print dialog as a user printing to a PDF file does.
void PrintToFile(QWidget* modal, const QString& file) {
    // ASSERTs here return from this helper only, and the test then goes on without a printed file.
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* fileName = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(fileName, nullptr);
    // The entry is found by its visible text, and a missing entry fails the assertion before
    // anything is changed.
    const int toFile = printers->findText("Print to File (PDF)");
    ASSERT_GE(toFile, 0);
    printers->setCurrentIndex(toFile);
    fileName->setText(file);
    // Queued so accept runs from the dialog's own event loop after this handler returns, not
    // inside the handler that is still setting the dialog up.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

// The text of a PDF file as poppler reads it, or nothing when it is not installed.
std::optional<std::string> PdfText(const QString& file) {
    // "-layout" keeps the text columns on their lines, and "-" makes pdftotext write to standard
    // output, which is read back here.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess text;
    text.start(pdftotext, {"-layout", file, "-"});
    EXPECT_TRUE(text.waitForFinished());
    return text.readAllStandardOutput().toStdString();
}

// The tests that concern the data run on both backends (ReportDetOnBackends).
class ReportDetTest : public ::testing::Test {
protected:
    // Non-parameterized tests use the table-file backend; ReportDetOnBackends overrides this with
    // the test parameter, and SetUp calls it on the finished object.
    virtual TClubBackend Backend() const { return TClubBackend::TableFiles; }

    void SetUp() override {
        SKIP_UNLESS_BACKEND_RUNS(Backend());
        FClub = std::make_unique<TReportClub>(Backend());
        // A fixed clock makes the "Printed 2/3/2026" header text predictable.
        Clock::SetFixed(MakeDate(2026, 2, 3) + MakeTime(9, 30));
        // Enrolled, three visits in January.
        Club().AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
        // Times with seconds and one at 23:59:59 check that the time column keeps seconds and that
        // a late visit inside the range is listed.
        Club().AddVisits(1, {MakeDate(2026, 1, 5) + MakeTime(7, 5, 9),
                             MakeDate(2026, 1, 12) + MakeTime(18, 0),
                             MakeDate(2026, 1, 30) + MakeTime(23, 59, 59)});
        // Not enrolled: never listed.
        Club().AddMember(2, "1002", "Bo", "Berg", "", false);
        Club().AddVisit(2, MakeDate(2026, 1, 6) + MakeTime(10, 0));
        // Enrolled: one visit exactly at the to-date's midnight (listed), one later that
        // day and one the day before the from-date (neither listed).
        Club().AddMember(3, "1003", "José", "Nuñez, Jr.", "NV-003", true);
        // Only the visit exactly at 31 January 00:00 is listed, so the to-date takes in its own
        // midnight and nothing later that day. Three of Ann's visits plus this one give the total
        // of 4 used throughout.
        Club().AddVisits(3, {MakeDate(2026, 1, 31), MakeDate(2026, 1, 31) + MakeTime(0, 0, 1),
                             MakeDate(2025, 12, 31) + MakeTime(12, 0)});
        // A check-in of a member who is no longer in the table.
        Club().AddVisit(9, MakeDate(2026, 1, 7) + MakeTime(8, 0));
        // The ini file supplies the store title "Riverside Fitness"; the title test frees it to
        // get an empty title.
        CreateIniFile();
    }
    // The clock and regional settings are process-wide, so they are reset for the tests that
    // follow.
    void TearDown() override {
        FreeIniFile();
        Clock::SetFixed(std::nullopt);
        Regional() = TRegionalSettings{};
    }

    // Runs the preview of the range and hands its document to inspect while it is open.
    void Preview(TDateTime from, TDateTime to,
                 const std::function<void(TReportPreview&)>& inspect) {
        // When the preview is shown modally the handler gets it; inspect runs while it is open,
        // and reject closes it so ShowAttendanceReport returns.
        TModalScript script({[&](QWidget* modal) {
            auto* preview = qobject_cast<TReportPreview*>(modal);
            ASSERT_NE(preview, nullptr);
            inspect(*preview);
            preview->reject();
        }});
        // false asks for the preview; true goes to the print dialog instead.
        ShowAttendanceReport(nullptr, false, from, to);
    }

    const TReportClub& Club() const { return *FClub; }

    std::unique_ptr<TReportClub> FClub;
    TScopedScriptedUI UI;
    // Both dates are bare days, i.e. midnight, which is why the 31 January 00:00:01 visit falls
    // outside.
    const TDateTime January1 = MakeDate(2026, 1, 1);
    const TDateTime January31 = MakeDate(2026, 1, 31);
};

class ReportDetOnBackends : public ReportDetTest, public testing::WithParamInterface<TClubBackend> {
protected:
    TClubBackend Backend() const override { return GetParam(); }
};

// The empty prefix and the name generator name each instance after its backend.
INSTANTIATE_TEST_SUITE_P(, ReportDetOnBackends,
                         testing::Values(TClubBackend::TableFiles, TClubBackend::Server),
                         [](const auto& info) { return BackendName(info.param); });

TEST_P(ReportDetOnBackends, PreviewListsEveryVisitOfTheEnrolledMembersWithTheTotal) {
    TDocumentSummary summary;
    Preview(January1, January31, [&](TReportPreview& preview) {
        EXPECT_EQ(preview.windowTitle(), "Transaction Detail Report");
        summary = Summarize(preview.Document());
    });
    // No message box means the non-empty range went straight to the preview.
    EXPECT_TRUE(UI.Script.Boxes.empty());
    EXPECT_EQ(summary.Header, (std::vector<std::string>{
                                  "Riverside Fitness", "Vitalstep Member Attendance Report",
                                  "For 01/01/26 through 01/31/26", "Page 1", "Printed 2/3/2026",
                                  "Mbr #", "Norvanta ID ", "Name", "Visit Date", "Visit Time"}));
    ASSERT_EQ(summary.Lines.size(), 4u);
    // The first 20 characters cover the member number, ID, first name and part of the last name,
    // so Ann's rows come first.
    EXPECT_EQ(summary.Lines[0].substr(0, 20), "1001|NV-001|Ann|O'Ne");
    // The member with three visits has three lines, in the engine's order among them.
    std::vector<std::string> annsVisits(summary.Lines.begin(), summary.Lines.begin() + 3);
    std::sort(annsVisits.begin(), annsVisits.end());
    EXPECT_EQ(annsVisits, (std::vector<std::string>{"1001|NV-001|Ann|O'Neil|01/05/2026|07:05:09",
                                                    "1001|NV-001|Ann|O'Neil|01/12/2026|18:00:00",
                                                    "1001|NV-001|Ann|O'Neil|01/30/2026|23:59:59"}));
    // The comma in "Nuñez, Jr." stays inside one text, and the midnight visit prints as 00:00:00.
    EXPECT_EQ(summary.Lines[3], "1003|NV-003|José|Nuñez, Jr.|01/31/2026|00:00:00");
    // CountVisits is an independent count, so the report total is checked against the data rather
    // than against itself.
    EXPECT_EQ(Club().CountVisits(January1, January31), 4);
    // The label and the number are separated by two blanks.
    EXPECT_EQ(summary.Total, "Total Visits  4");
}

TEST_P(ReportDetOnBackends, AnEmptyRangeWarnsAndShowsNoReport) {
    // A range with equal dates covers only check-ins at that midnight, and none exists on 30
    // January. The 6–7 January range reaches only Bo's visit and the orphan visit at 8:00, which
    // lies after 7 January's midnight.
    const std::pair<TDateTime, TDateTime> ranges[] = {
        {January31 - 1, January31 - 1},                // equal dates: only check-ins at midnight
        {MakeDate(2026, 3, 1), MakeDate(2026, 3, 31)}, // nobody came
        {MakeDate(2026, 1, 6), MakeDate(2026, 1, 7)}}; // only a member who is not enrolled
    for (const bool print : {false, true})
        for (const auto& [from, to] : ranges) {
            // Cleared each time so the count below sees only this iteration's box.
            UI.Script.Boxes.clear();
            // The script has no handlers, so the warning must come without any preview or print
            // dialog.
            TModalScript noModal({});
            ShowAttendanceReport(nullptr, print, from, to);
            ASSERT_EQ(UI.Script.Boxes.size(), 1u);
            EXPECT_EQ(UI.Script.Boxes[0].Kind, TBoxKind::Warning);
            EXPECT_EQ(UI.Script.Boxes[0].Text, "There is no data for the selected dates.");
        }
}

TEST_P(ReportDetOnBackends, TheTotalCountsEveryPassAfresh) {
    // Enough visits for several pages.
    std::vector<TDateTime> times;
    // Days 1..28, hours 6..17, minutes 0..59 and seconds 0..6 keep every time inside January; for
    // example i = 29 gives 2 January 11:29:01.
    for (int i = 0; i < 150; ++i)
        times.push_back(MakeDate(2026, 1, 1 + i % 28) + MakeTime(6 + i % 12, i % 60, i % 7));
    for (int member = 10; member < 13; ++member) {
        Club().AddMember(member, std::to_string(2000 + member), "M", "Many", "NV", true);
        Club().AddVisits(member, times);
    }
    const int expected = Club().CountVisits(January1, January31);
    // Four from the fixture plus 3 members × 150 visits = 454.
    ASSERT_EQ(expected, 4 + 3 * 150);
    const std::string saved = (Club().ConfigDir().parent_path() / "january.vsr").string();

    const QString printed =
        QString::fromStdString((Club().ConfigDir().parent_path() / "printed.pdf").string());

    TDocumentSummary shown;
    int pages = 0;
    // Two handlers: the preview first, then the print dialog that PrintReport opens from inside
    // it.
    TModalScript script({[&](QWidget* modal) {
                             auto* preview = qobject_cast<TReportPreview*>(modal);
                             ASSERT_NE(preview, nullptr);
                             shown = Summarize(preview->Document());
                             pages = preview->PageCount();
                             // Printing and saving from the preview are passes of their own.
                             preview->PrintReport();
                             // Queued before SaveReport so the scripted save dialog answers with
                             // this path and index 0.
                             UI.Script.SaveAnswers.push_back(TSaveFileAnswer{saved, 0});
                             preview->SaveReport();
                             preview->reject();
                         },
                         [&](QWidget* modal) { PrintToFile(modal, printed); }});
    ShowAttendanceReport(nullptr, false, January1, January31);
    EXPECT_GE(pages, 10);
    EXPECT_EQ(shown.Lines.size(), static_cast<size_t>(expected));
    EXPECT_EQ(shown.Total, "Total Visits  " + std::to_string(expected));

    TReportDocument file;
    // Reads the saved native file back into a document, so its pages and lines can be compared
    // with what the preview showed.
    TNativeReportReader(saved).Produce(file);
    EXPECT_EQ(file.PageCount(), pages);
    EXPECT_EQ(Summarize(file).Total, shown.Total);
    EXPECT_EQ(Summarize(file).Lines, shown.Lines);
    // The PDF content is checked only when pdftotext is found; otherwise this part is passed over.
    if (const std::optional<std::string> text = PdfText(printed)) {
        // The layout reader writes the two blanks after "Visits" as one.
        EXPECT_NE(text->find("Total Visits " + std::to_string(expected)), std::string::npos);
        EXPECT_NE(text->find("Page " + std::to_string(pages)), std::string::npos);
    }
}

TEST_F(ReportDetTest, PrintingThroughTheDialog) {
    // Cancelling the dialog prints nothing and returns.
    {
        // Rejecting the print dialog must end the call with no message box and no output.
        TModalScript script({[](QWidget* dialog) {
            ASSERT_NE(qobject_cast<QPrintDialog*>(dialog), nullptr);
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }});
        ShowAttendanceReport(nullptr, true, January1, January31);
    }
    EXPECT_TRUE(UI.Script.Boxes.empty());

    const QString file =
        QString::fromStdString((Club().ConfigDir().parent_path() / "p.pdf").string());
    {
        TModalScript script({[&](QWidget* modal) { PrintToFile(modal, file); }});
        ShowAttendanceReport(nullptr, true, January1, January31);
    }
    const std::optional<std::string> printed = PdfText(file);
    // Without pdftotext the printed file cannot be read, so the rest of the test is skipped.
    if (!printed)
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_NE(printed->find("Riverside Fitness"), std::string::npos) << *printed;
    // One blank here, because the layout reader collapses the two blanks of the total.
    EXPECT_NE(printed->find("Total Visits 4"), std::string::npos) << *printed;
}

TEST_F(ReportDetTest, TitleAndDateLinesFollowTheStoreAndTheRegionalSeparator) {
    struct TCase {
        const char* Name;
        bool Store;
        char Separator;
        std::string Title;
        std::string DateLine;
    };
    // The "no store" case must stay last, because freeing the ini file is not undone inside the
    // loop.
    const TCase cases[] = {
        {"configured", true, '/', "Riverside Fitness", "For 01/01/26 through 01/31/26"},
        {"dashes", true, '-', "Riverside Fitness", "For 01-01-26 through 01-31-26"},
        {"no store", false, '/', "", "For 01/01/26 through 01/31/26"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Store)
            FreeIniFile();
        // The date line uses two-digit years written with this separator.
        Regional().DateSeparator = c.Separator;
        TDocumentSummary summary;
        Preview(January1, January31,
                [&](TReportPreview& preview) { summary = Summarize(preview.Document()); });
        ASSERT_EQ(summary.Header.size(), 10u);
        EXPECT_EQ(summary.Header[0], c.Title);
        EXPECT_EQ(summary.Header[2], c.DateLine);
        // The query's dates are written with the same separator and still select.
        EXPECT_EQ(summary.Total, "Total Visits  4");
    }
}

TEST(ReportDet, AClubWithoutANameLeavesTheFirstTitleLineEmpty) {
    TReportClub club("");
    club.AddMember(1, "1", "A", "B", "C", true);
    club.AddVisit(1, MakeDate(2026, 1, 2));
    // LoadVisits returns true here because the 2 January visit lies in the 1–3 January range.
    CreateIniFile();
    TfrmReportDetail form;
    EXPECT_TRUE(form.LoadVisits(MakeDate(2026, 1, 1), MakeDate(2026, 1, 3)));
    EXPECT_EQ(form.lblTitle->Caption, "");
    FreeIniFile();
}

TEST(ReportDet, ADatabaseErrorReachesTheCaller) {
    // The query needs the ckusage table, so the error text is expected to name it.
    TClubFixture club; // an alias without tables
    TScopedScriptedUI ui;
    try {
        ShowAttendanceReport(nullptr, false, MakeDate(2026, 1, 1), MakeDate(2026, 1, 2));
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("ckusage"), std::string::npos) << error.what();
    }
    // The error propagates as an exception rather than being shown in a box.
    EXPECT_TRUE(ui.Script.Boxes.empty());
}

TEST(ReportDet, LayoutOfTheFirstPage) {
    TReportClub club;
    club.AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
    club.AddVisit(1, MakeDate(2026, 1, 5) + MakeTime(7, 5, 9));
    // Fixed without a time of day; it is reset right after Produce, once the "Printed" text has
    // been generated.
    Clock::SetFixed(MakeDate(2026, 2, 3));
    TfrmReportDetail form;
    ASSERT_TRUE(form.LoadVisits(MakeDate(2026, 1, 1), MakeDate(2026, 1, 31)));
    EXPECT_EQ(form.Report.Page.PaperWidth(), 2159);
    EXPECT_EQ(form.Report.Page.PaperHeight(), 2794);
    // 1905 / 720 ≈ 2.646 units per pixel, so the 48-pixel margin is 127 units, which is the offset
    // added to every X and Y below.
    EXPECT_DOUBLE_EQ(form.Report.BandWidth(), 1905); // 720 pixels
    TReportDocument document;
    TReportGenerator(form.Report).Produce(document);
    Clock::SetFixed(std::nullopt);
    ASSERT_EQ(document.PageCount(), 1);
    const TReportPage& page = document.Pages()[0];

    // Positions in pixels from the band's corner, the margins being 48 pixels.
    struct TExpected {
        std::string Text;
        double Left;
        double Top;
        TTextAlignment Alignment;
        int Size;
        bool Bold;
        double Box;           // pixels; 0 grows with the text
        TReportTextRole Role; // what an export that makes a table takes the text for
    };
    using enum TTextAlignment;
    constexpr auto Title = TReportTextRole::PageHeader, Mark = TReportTextRole::PageInfo,
                   Heading = TReportTextRole::ColumnHeader, Visit = TReportTextRole::Detail,
                   Total = TReportTextRole::Summary;
    // The header band ends at 97 (its rule sits at 95 and is 2 pixels high); the detail band is 18
    // pixels high, so the summary band starts at 115.
    const double header = 0, detail = 97, summary = 97 + 18;
    // No ini file is created in this test, so the first title line is empty. Centered texts are
    // anchored at the band's middle (360 of 720), and right-aligned ones at its right edge (720).
    const TExpected expected[] = {
        {"", 360, header + 0, Center, 14, true, 720, Title},
        {"Vitalstep Member Attendance Report", 360, header + 24, Center, 14, true, 720, Title},
        {"For 01/01/26 through 01/31/26", 360, header + 48, Center, 14, true, 720, Title},
        {"Page 1", 720, header + 0, Right, 10, false, 0, Mark},
        {"Printed 2/3/2026", 720, header + 20, Right, 10, false, 0, Mark},
        {"Mbr #", 0, header + 79, Left, 9, true, 0, Heading},
        {"Norvanta ID ", 65, header + 79, Left, 9, true, 0, Heading},
        {"Name", 186, header + 79, Left, 9, true, 0, Heading},
        {"Visit Date", 418, header + 79, Left, 9, true, 0, Heading},
        {"Visit Time", 514, header + 79, Left, 9, true, 0, Heading},
        {"1001", 0, detail, Left, 8, false, 52, Visit},
        {"NV-001", 65, detail, Left, 8, false, 107, Visit},
        {"Ann", 187, detail, Left, 8, false, 73, Visit},
        {"O'Neil", 271, detail, Left, 8, false, 0, Visit},
        {"01/05/2026", 419, detail, Left, 8, false, 0, Visit},
        {"07:05:09", 515, detail, Left, 8, false, 0, Visit},
        {"Total Visits  1", 303, summary + 12, Left, 9, false, 0, Total},
    };
    ASSERT_EQ(page.Texts.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TExpected& e = expected[i];
        const TReportText& t = page.Texts[i];
        SCOPED_TRACE(e.Text);
        EXPECT_EQ(t.Text, e.Text);
        // Positions include the page margin, but BoxWidth below is a plain width and does not.
        EXPECT_NEAR(t.X, 127 + PixelsToUnits(e.Left), 1e-6);
        EXPECT_NEAR(t.Y, 127 + PixelsToUnits(e.Top), 1e-6);
        EXPECT_EQ(t.Alignment, e.Alignment);
        EXPECT_EQ(t.Font->Name, "Arial");
        EXPECT_EQ(t.Font->Size, e.Size);
        EXPECT_EQ(t.Font->Bold, e.Bold);
        EXPECT_NEAR(t.BoxWidth, PixelsToUnits(e.Box), 1e-6);
        EXPECT_EQ(t.Info.Role, e.Role);
    }
    // The header's rule: 2 pixels along its bottom edge, the band's whole width.
    ASSERT_EQ(page.Graphics.size(), 1u);
    const TReportGraphic& rule = page.Graphics[0];
    EXPECT_EQ(rule.Left, 127);
    EXPECT_NEAR(rule.Top, 127 + PixelsToUnits(95), 1e-6);
    EXPECT_EQ(rule.Width, 1905);
    EXPECT_NEAR(rule.Height, PixelsToUnits(2), 1e-9);
    EXPECT_EQ(rule.Color, clBlack);
}

// One member with one visit, read through a query that a test opens with its fields in
// one order and then in another.
class QueryDataSetTest : public ::testing::Test {
protected:
    // The data is added before the query is tied to the club's alias; the query is opened later by
    // each test.
    QueryDataSetTest() {
        Club.AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
        Club.AddVisit(1, MakeDate(2026, 2, 5) + MakeTime(7, 5, 9));
        Query.SetDatabaseName(Club.Tables().Alias());
    }
    void OpenWithFields(const std::string& fields) {
        // Closing first lets the replaced SQL run on the next Open.
        Query.Close();
        // The join takes member fields from lead for each ckusage row; Timestamp is quoted.
        Query.SQL() = {"select " + fields + " from ckusage c",
                       "join lead l on c.leadid = l.leadno"};
        Query.Open();
    }

    TReportClub Club;
    TQuery Query;
    // Declared after Query, so Query is already constructed when Data takes it.
    TQueryDataSet Data{Query};
};

// The data set finds fields by name for every row; a query opened again with its fields
// in another order must be read by the new order from its next pass on.
TEST_F(QueryDataSetTest, FieldsAreFoundAnewForEveryPass) {
    // Names are looked up without regard to case: "LastName", "memberno" and "timestamp" match the
    // selected columns.
    OpenWithFields("l.memberno, l.lastname, c.\"Timestamp\"");
    Data.First();
    EXPECT_EQ(Data.FieldAsString("LastName"), "O'Neil");
    EXPECT_EQ(Data.FieldAsString("memberno"), "1001");
    // Same columns in a new order; reading by remembered positions would return the wrong values
    // here.
    OpenWithFields("l.lastname, c.\"Timestamp\", l.memberno");
    Data.First();
    EXPECT_EQ(Data.FieldAsString("LastName"), "O'Neil");
    EXPECT_EQ(Data.FieldAsString("memberno"), "1001");
    EXPECT_DOUBLE_EQ(Data.FieldAsDateTime("timestamp"), MakeDate(2026, 2, 5) + MakeTime(7, 5, 9));
}

// A report's fields keep their positions for one pass only: after the query is opened
// again with its fields in another order, the next pass prints by the new order.
TEST_F(QueryDataSetTest, ReportFieldsAreFoundAnewForEveryPass) {
    TReport report;
    // The report only points at Data, which the fixture owns and which outlives it.
    report.DataSet = &Data;
    TBand& detail = report.AddBand(TBandKind::Detail, 50);
    detail.AddDataField(0, 0, 500, 40, "LastName");
    detail.AddDataField(500, 0, 500, 40, "memberno");
    // Each call runs a full generator pass and returns the first page's texts in the order the
    // fields were added.
    auto printed = [&report] {
        TReportDocument document;
        TReportGenerator(report).Produce(document);
        std::vector<std::string> texts;
        for (const TReportText& text : document.Pages().at(0).Texts)
            texts.push_back(text.Text);
        return texts;
    };
    const std::vector<std::string> expected{"O'Neil", "1001"};
    OpenWithFields("l.memberno, l.lastname, c.\"Timestamp\"");
    EXPECT_EQ(printed(), expected);
    // The second pass must follow the new column order and still print the last name before the
    // member number.
    OpenWithFields("l.lastname, c.\"Timestamp\", l.memberno");
    EXPECT_EQ(printed(), expected);
}

} // namespace
