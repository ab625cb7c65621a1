// vitalstep-report --print on the real print system: the cups-pdf queue that
// scripts/setup-printer adds as the default printer with A4 paper. What cups-pdf writes
// is what the printer would have put on paper.
#include "tests/cli/WholeReportCommand.h"

#include "platform/Clock.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/cli/CommandRun.h"
#include "tests/report/ReportClub.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/TestDates.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class VitalstepReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = PdfPrinter::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
        Club.AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
        // 60 visits in February: two pages.
        std::vector<TDateTime> visits;
        for (int i = 0; i < 60; ++i)
            visits.push_back(MakeDate(2026, 2, 1 + i % 28) + MakeTime(6 + i / 28, i % 60));
        Club.AddVisits(1, visits);
        Club.SetClubDbEngineSettings();
    }

    // The job's id from the command's last line, 0 when it names none.
    static int JobOf(const std::string& out, const std::string& queue) {
        const QRegularExpressionMatch match =
            QRegularExpression(": printer " + QRegularExpression::escape(queue.c_str()) + ", job " +
                               QRegularExpression::escape(queue.c_str()) + "-(\\d+)\\n$")
                .match(QString::fromStdString(out));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // The job's PDF has every page of the report on Letter paper, the total on the last.
    static void ExpectPrintedReport(int job, int pages, const std::string& total) {
        const std::filesystem::path pdf = PdfPrinter::WaitForFile(job);
        ASSERT_FALSE(pdf.empty());
        const QString details = PdfPrinter::Details(pdf);
        EXPECT_TRUE(details.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))))
            << details.toStdString();
        EXPECT_TRUE(details.contains("612 x 792 pts (letter)")) << details.toStdString();
        const QString last = PdfPrinter::PageText(pdf, pages);
        EXPECT_TRUE(last.contains(QString::fromStdString(total))) << last.toStdString();
        EXPECT_TRUE(last.contains("Riverside Fitness")) << last.toStdString();
    }

    TFixedClock Clock{MakeDate(2026, 3, 19) + MakeTime(15, 0)};
    TReportClub Club;
    TScopedScriptedUI UI; // any box or prompt would be seen here
};

// The program itself, as a scheduled job runs it: no display, the default printer.
TEST_F(VitalstepReportPrint, PrintsOnTheDefaultPrinterOnTheReportsPaper) {
    QProcess program;
    program.start(VITALSTEP_REPORT, {"--from", "2026-02-01", "--to", "2026-03-01", "--print"});
    ASSERT_TRUE(program.waitForFinished(60000));
    const std::string out = program.readAllStandardOutput().toStdString();
    ASSERT_EQ(program.exitCode(), rcsDone) << program.readAllStandardError().toStdString();
    EXPECT_EQ(out.rfind("Total Visits 60 on 2 pages, For 02/01/26 through 03/01/26: ", 0), 0u)
        << out;
    const int job = JobOf(out, PdfPrinter::Queue);
    ASSERT_NE(job, 0) << out;
    ExpectPrintedReport(job, 2, "Total Visits 60");
}

TEST_F(VitalstepReportPrint, PrintsOnTheNamedQueue) {
    const TCommandRun run =
        RunCommand(RunWholeReportCommand, {"--range", "Last Month", "--print", PdfPrinter::Queue});
    ASSERT_EQ(run.Status, rcsDone) << run.Err;
    // "Last Month" ends at the 28th's midnight: that day's visits are not in it.
    EXPECT_EQ(run.Out.rfind("Total Visits 58 on 2 pages, For 02/01/26 through 02/28/26: ", 0), 0u)
        << run.Out;
    const int job = JobOf(run.Out, PdfPrinter::Queue);
    ASSERT_NE(job, 0) << run.Out;
    ExpectPrintedReport(job, 2, "Total Visits 58");
    EXPECT_TRUE(UI.Script.Boxes.empty());
}

TEST_F(VitalstepReportPrint, ARangeWithoutVisitsPrintsNothing) {
    const TCommandRun run = RunCommand(RunWholeReportCommand, {"--range", "This Month", "--print"});
    EXPECT_EQ(run.Status, rcsNoData);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vitalstep-report: There is no data for the selected dates. Nothing was "
                       "printed.\n");
}

// As whole processes, since the print system's address is read once per process.
TEST_F(VitalstepReportPrint, AMissingPrinterFailsAndSaysWhy) {
    const struct {
        const char* Name;
        QStringList Environment;
        QString Queue;
        std::string Message;
    } cases[] = {
        {"an unknown queue",
         {},
         "no-such-queue",
         "There is no printer named \"no-such-queue\"; the printers are "},
        {"a default printer that does not exist",
         {"LPDEST=no-such-queue"},
         "",
         "No default printer is set; name a printer after --print, one of "},
        {"no print system",
         {"CUPS_SERVER=/nonexistent/cups.sock"},
         "",
         "The print system does not answer ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : c.Environment)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        program.setProcessEnvironment(environment);
        QStringList args{"--range", "Last Month", "--print"};
        if (!c.Queue.isEmpty())
            args << c.Queue;
        program.start(VITALSTEP_REPORT, args);
        ASSERT_TRUE(program.waitForFinished(60000));
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), rcsFailed) << err;
        EXPECT_EQ(err.rfind("vitalstep-report: " + c.Message, 0), 0u) << err;
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }
}

} // namespace
