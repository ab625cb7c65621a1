/*
 * Tests the vitalstep-report command, both in-process through RunWholeReportCommand and as a
 * separate program. It checks exit statuses, the summary line on standard output, the messages on
 * standard error and the files written. Argument errors are checked as a table of cases. Runs
 * against data use a fixture, repeated for table files and a server, that adds two members'
 * February visits and fixes the clock at 19 March 2026 so named ranges resolve to February or
 * March. A scripted UI records any message box or prompt, showing the command never turns
 * interactive. Process tests start VITALSTEP_REPORT with a changed locale, display or install
 * layout.
 */
#include "tests/cli/WholeReportCommand.h"

#include "platform/Clock.h"
#include "platform/ScriptedUserInterface.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportDocument.h"
#include "tests/cli/CommandRun.h"
#include "tests/report/ReportClub.h"
#include "tests/support/TestDates.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the in-process command with these arguments.
TCommandRun Report(const std::vector<std::string>& args) {
    return RunCommand(RunWholeReportCommand, args);
}

// Every case must end with rcsBadArguments, empty standard output, and an error that starts with
// the program name and points to --help. No box may open and no output file may be written.
TEST(VitalstepReport, RefusesWrongArgumentsAndSaysWhy) {
    TTempDir dir;
    const std::string out = (dir / "r.pdf").string();
    const std::string missing = (dir / "no" / "such" / "r.pdf").string();
    // Each case pairs the arguments with a piece of the error message it must contain.
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{}, "give the report's dates: --from DATE --to DATE, or --range NAME"},
        {{"--from", "1/1/2026", "--format", "pdf", "-o", out}, "--to is missing"},
        {{"--range", "Today", "--from", "1/1/2026", "--format", "pdf", "-o", out},
         "give either --range or --from and --to, not both"},
        {{"--range", "Last Year", "--format", "pdf", "-o", out},
         "unknown range \"Last Year\"; one of \"Today\", \"This Week\", \"This Month\", "
         "\"Yesterday\", \"Last Week\", \"Last Month\""},
        {{"--range", "today", "--format", "doc", "-o", out},
         "unknown format \"doc\"; one of txt, native, wk1, wq1, xls, bmp, jpg, rtf, htm, css2, "
         "pdf, xlsx"},
        {{"--range", "today", "--format", "PDF", "-o", out}, "unknown format \"PDF\""},
        {{"--range", "today", "-o", out}, "--format is missing"},
        {{"--range", "Today", "--print", "--format", "pdf"},
         "--print sends the report to a printer; leave out --format and -o"},
        {{"--range", "Today", "-o", out, "--print", "front-desk"},
         "--print sends the report to a printer; leave out --format and -o"},
        {{"--range", "Today", "--print", "a", "--print"}, "the option --print is given twice"},
        {{"--range", "today", "--format", "pdf"}, "-o FILE is missing"},
        {{"--from", "13/45/2026", "--to", "1/1/2026", "--format", "pdf", "-o", out},
         "--from \"13/45/2026\" is not a date; write it year-month-day, for example 2026-03-19, "
         "or month/day/year, for example 3/19/2026"},
        {{"--from", "2026-02-30", "--to", "2026-03-01", "--format", "pdf", "-o", out},
         "--from \"2026-02-30\" is not a date"},
        {{"--from", "1/1/2026", "--to", "", "--format", "pdf", "-o", out},
         "--to \"\" is not a date"},
        {{"--from", "1/2/2026", "--to", "1/1/2026", "--format", "pdf", "-o", out},
         "the to date 1/1/2026 is before the from date 1/2/2026"},
        {{"--range", "Today", "--format", "pdf", "-o", missing},
         "the output directory \"" + (dir / "no" / "such").string() + "\" does not exist"},
        {{"--range", "Today", "--format", "pdf", "-o", dir.Path().string()}, "names the directory"},
        {{"--range", "Today", "--format", "pdf", "-o", out, "--copies", "2"},
         "unknown option --copies"},
        {{"--range", "Today", "--format", "pdf", "-o", out, "extra"},
         "unexpected argument \"extra\""},
        {{"--range", "Today", "--format", "pdf", "-o"}, "the option -o needs a value"},
        {{"--range", "Today", "--range", "Today", "--format", "pdf", "-o", out},
         "the option --range is given twice"},
    };
    TFixedClock clock(46100.6); // 19 March 2026
    TScopedScriptedUI ui;
    // The arguments joined with spaces label the trace, so a failure names its case.
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.Args)
            line += arg + " ";
        SCOPED_TRACE(line);
        const TCommandRun run = Report(c.Args);
        EXPECT_EQ(run.Status, rcsBadArguments);
        EXPECT_EQ(run.Out, "");
        // rfind at position 0 tests that the message starts with the program name.
        EXPECT_EQ(run.Err.rfind("vitalstep-report: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Try 'vitalstep-report --help'"), std::string::npos);
    }
    EXPECT_TRUE(ui.Script.Boxes.empty());
    // No case writes the file, even the ones whose -o names a valid path.
    EXPECT_FALSE(fs::exists(out));
}

TEST(VitalstepReport, HelpDocumentsTheCommand) {
    // --help wins over the bad --from given before it: status rcsDone, the help text exactly, and
    // nothing on standard error.
    const TCommandRun run = Report({"--from", "x", "--help"});
    EXPECT_EQ(run.Status, rcsDone);
    EXPECT_EQ(run.Out, VitalstepReportHelp());
    EXPECT_EQ(run.Err, "");
    for (const char* word :
         {"--from DATE", "--range NAME", "--format FORMAT", "-o FILE", "\"Last Month\"", "css2",
          "clubdb workstation", "Exit status", "--print [QUEUE]", "year-month-day (2026-12-01)"})
        EXPECT_NE(run.Out.find(word), std::string::npos) << word;
}

// Every run on both backends: the table files and a server club.
class VitalstepReportRun : public testing::TestWithParam<TClubBackend> {
protected:
    // Ann has visits on 5 and 12 February and at 9:00 on the 28th. Bo has one visit on 6 February.
    // The tests expect Bo's visit in no report.
    void SetUp() override {
        SKIP_UNLESS_BACKEND_RUNS(GetParam());
        FClub = std::make_unique<TReportClub>(GetParam());
        TReportClub& Club = *FClub;
        Club.AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
        Club.AddVisits(1, {MakeDate(2026, 2, 5) + MakeTime(7, 5, 9),
                           MakeDate(2026, 2, 12) + MakeTime(18, 0),
                           MakeDate(2026, 2, 28) + MakeTime(9, 0)});
        Club.AddMember(2, "1002", "Bo", "Berg", "", false);
        Club.AddVisit(2, MakeDate(2026, 2, 6));
        Club.SetClubDbEngineSettings();
    }
    fs::path Output(const std::string& name) const { return Dir / name; }

    // 19 March at 15:00 makes "Last Month" February and "This Month" March, which has no visits.
    TFixedClock Clock{MakeDate(2026, 3, 19) + MakeTime(15, 0)};
    std::unique_ptr<TReportClub> FClub;
    TTempDir Dir;
    TScopedScriptedUI UI; // any box or prompt would be seen here
};

// One instance per backend, named by BackendName.
INSTANTIATE_TEST_SUITE_P(, VitalstepReportRun,
                         testing::Values(TClubBackend::TableFiles, TClubBackend::Server),
                         [](const auto& info) { return BackendName(info.param); });

TEST_P(VitalstepReportRun, WritesTheReportFileForANamedRange) {
    const fs::path file = Output("february.vsr");
    // "Last Month" runs to the last day's midnight, so the 28th at 9:00 is not in it.
    const TCommandRun run =
        Report({"--range", "last month", "--format", "native", "-o", file.string()});
    ASSERT_EQ(run.Status, rcsDone) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "Total Visits 2 on 1 pages, For 02/01/26 through 02/28/26: " + file.string() + "\n");
    TReportDocument document;
    // Reads the native file back. Text 0 is the club name, text 2 is the date line, and the last
    // text is the total.
    TNativeReportReader(file.string()).Produce(document);
    ASSERT_EQ(document.PageCount(), 1);
    const std::vector<TReportText>& texts = document.Pages()[0].Texts;
    EXPECT_EQ(texts[0].Text, "Riverside Fitness");
    EXPECT_EQ(texts[2].Text, "For 02/01/26 through 02/28/26");
    EXPECT_EQ(texts.back().Text, "Total Visits  2");
    EXPECT_TRUE(UI.Script.Boxes.empty()) << UI.Script.Boxes.front().Text;
}

TEST_P(VitalstepReportRun, WritesAPdfThatAReaderReads) {
    const fs::path file = Output("february.pdf");
    const TCommandRun run =
        Report({"--from", "2/1/2026", "--to", "3/1/26", "--format", "pdf", "-o", file.string()});
    ASSERT_EQ(run.Status, rcsDone) << run.Err;
    EXPECT_EQ(ReadFileBytes(file).substr(0, 5), "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The PDF header is checked first; only the text check depends on pdftotext being installed.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QProcess reader;
    reader.start(pdftotext, {"-layout", QString::fromStdString(file.string()), "-"});
    ASSERT_TRUE(reader.waitForFinished());
    const std::string text = reader.readAllStandardOutput().toStdString();
    for (const char* expected : {"Riverside Fitness", "For 02/01/26 through 03/01/26", "02/28/2026",
                                 "09:00:00", "Total Visits 3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // Bo's last name must not be in the report.
    EXPECT_EQ(text.find("Berg"), std::string::npos);
}

TEST_P(VitalstepReportRun, WritesTheUsageExportOfTheExportButton) {
    const fs::path file = Output("Export.txt");
    // The export writes quoted fields with CRLF line ends, one line per visit.
    const TCommandRun run =
        Report({"--range", "Last Month", "--format", "txt", "-o", file.string()});
    ASSERT_EQ(run.Status, rcsDone) << run.Err;
    EXPECT_EQ(run.Out,
              "Export Finished. 2 visits, For 02/01/26 through 02/28/26: " + file.string() + "\n");
    EXPECT_EQ(run.Err, "");
    // One member's visits come in the engine's order among themselves.
    const std::string lines = ReadFileBytes(file);
    const std::string first =
        "\"1001\",\"NV-001\",\"Ann\",\"O'Neil\",\"02/05/2026\",\"07:05:09\"\r\n";
    const std::string second =
        "\"1001\",\"NV-001\",\"Ann\",\"O'Neil\",\"02/12/2026\",\"18:00:00\"\r\n";
    // Ann's two visits may come in either order, so both orders are accepted.
    EXPECT_TRUE(lines == first + second || lines == second + first) << lines;

    // As from the button, a range without visits leaves an empty file.
    const TCommandRun empty =
        Report({"--range", "This Month", "--format", "txt", "-o", file.string()});
    EXPECT_EQ(empty.Status, rcsDone) << empty.Err;
    EXPECT_EQ(ReadFileBytes(file), "");
}

// The program runs the usage export with a plain core application and the report pages
// with the fonts of a GUI application; both as whole processes, on the same club. Under
// German regional settings, where the date separator is ".", a script's ISO dates and
// the importer's file are the same as anywhere, and the report shown to people keeps
// the regional separator.
TEST_P(VitalstepReportRun, TheProgramWritesTheUsageExportAndTheReportPages) {
    // Sets a German locale in the child processes' environment.
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert("LANG", "de_DE.UTF-8");
    german.insert("LC_ALL", "de_DE.UTF-8");
    // Runs the program in the German environment, waiting up to 30 seconds. The output file is
    // named after the format.
    const auto run = [&](const QString& from, const QString& to, const char* format) {
        QProcess program;
        program.setProcessEnvironment(german);
        program.start(VITALSTEP_REPORT,
                      {"--from", from, "--to", to, "--format", format, "-o",
                       QString::fromStdString(Output(std::string("february.") + format).string())});
        EXPECT_TRUE(program.waitForFinished(30000));
        return TCommandRun{program.exitCode(), program.readAllStandardOutput().toStdString(),
                           program.readAllStandardError().toStdString()};
    };
    for (const char* format : {"txt", "native", "pdf", "xlsx"}) {
        const TCommandRun ran = run("2026-02-01", "2026-02-28", format);
        EXPECT_EQ(ran.Status, rcsDone) << format << ": " << ran.Err;
        const fs::path file = Output(std::string("february.") + format);
        EXPECT_TRUE(fs::is_regular_file(file) && fs::file_size(file) > 0) << format;
        // The summary keeps month-day-year order but uses "." as the separator: 02.01.26.
        EXPECT_NE(ran.Out.find("For 02.01.26 through 02.28.26"), std::string::npos) << ran.Out;
    }
    const std::string lines = ReadFileBytes(Output("february.txt"));
    // The export has two lines and keeps slashes in its dates whatever the locale.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_NE(lines.find("\"02/12/2026\",\"18:00:00\"\r\n"), std::string::npos) << lines;

    // The regional short form reads too; the slashes are not this locale's.
    EXPECT_EQ(run("2.1.2026", "2026-02-28", "native").Status, rcsDone);
    const TCommandRun slashes = run("2/1/2026", "2026-02-28", "native");
    EXPECT_EQ(slashes.Status, rcsBadArguments);
    EXPECT_NE(slashes.Err.find("\"2/1/2026\" is not a date; write it year-month-day, for example "),
              std::string::npos)
        << slashes.Err;
}

TEST_P(VitalstepReportRun, ARangeWithoutVisitsWritesNothing) {
    // Unlike txt, pdf and xlsx with no visits return rcsNoData and leave the output directory
    // empty.
    for (const std::string format : {"pdf", "xlsx"}) {
        const fs::path file = Output("march." + format);
        const TCommandRun run =
            Report({"--range", "This Month", "--format", format, "-o", file.string()});
        EXPECT_EQ(run.Status, rcsNoData);
        EXPECT_EQ(run.Err, "vitalstep-report: There is no data for the selected dates. No file "
                           "was written.\n");
        EXPECT_TRUE(fs::is_empty(file.parent_path())) << format;
    }
}

TEST(VitalstepReportClub, NeverAsksForAWorkstationName) {
    TReportClub club("Riverside Fitness", false);
    TScopedScriptedUI ui;
    TTempDir dir;
    // DAD.INI is saved so the test can show the failed run left it untouched.
    const std::string dadIni = ReadFileBytes(club.ConfigDir() / "DAD.INI");
    const TCommandRun run =
        Report({"--range", "Today", "--format", "native", "-o", (dir / "r.vsr").string()});
    // A missing workstation name fails with rcsFailed and points to clubdb workstation, with no
    // prompt or box.
    EXPECT_EQ(run.Status, rcsFailed);
    EXPECT_NE(run.Err.find("This computer has no registered workstation name"), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("register one with: clubdb workstation NAME"), std::string::npos);
    EXPECT_TRUE(ui.Script.PromptCaptions.empty());
    EXPECT_TRUE(ui.Script.Boxes.empty());
    EXPECT_EQ(ReadFileBytes(club.ConfigDir() / "DAD.INI"), dadIni);
}

// The program itself: its own main, no display, exit statuses.
TEST(VitalstepReportProgram, RunsWithoutADisplay) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing every display variable makes the program run headless, as a scheduled job would.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("XDG_RUNTIME_DIR"); // Qt's notice about it stays off standard error
    program.setProcessEnvironment(environment);
    program.start(VITALSTEP_REPORT, {"--help"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), VitalstepReportHelp());
    EXPECT_EQ(program.readAllStandardError().toStdString(), "");

    // An unknown range name exits with 2.
    program.start(VITALSTEP_REPORT, {"--range", "Someday"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 2);

    // Only the page helper knows the page formats: the message is its, word for word.
    program.start(VITALSTEP_REPORT, {"--range", "Today", "--format", "doc", "-o", "r.doc"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), rcsBadArguments);
    EXPECT_EQ(program.readAllStandardError().toStdString(),
              "vitalstep-report: unknown format \"doc\"; one of txt, native, wk1, wq1, xls, bmp, "
              "jpg, rtf, htm, css2, pdf, xlsx\nTry 'vitalstep-report --help' for more "
              "information.\n");
}

// A copy of the program without its libexec folder still makes its exports
// and argument decisions itself, and says it cannot start the printing helper.
TEST(VitalstepReportProgram, SaysWhichHelperItCannotStart) {
    // The copy sits in dir/bin with no libexec beside it. The print case shows the helper is
    // looked for at ../libexec relative to the binary.
    TTempDir dir;
    fs::create_directories(dir / "bin");
    const fs::path copy = dir / "bin" / "vitalstep-report";
    fs::copy_file(VITALSTEP_REPORT, copy);
    const struct {
        QStringList Args;
        int Status;
        std::string Err;
    } cases[] = {
        {{"--range", "Today", "--print", "front-desk"},
         rcsFailed,
         "vitalstep-report: cannot start " + (dir / "libexec" / "vitalstep-report-print").string()},
        {{"--range", "Today", "-o", "r.pdf"},
         rcsBadArguments,
         "vitalstep-report: --format is missing"},
        {{"--range", "Today", "--format", "txt"},
         rcsBadArguments,
         "vitalstep-report: -o FILE is missing"},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.start(QString::fromStdString(copy.string()), c.Args);
        ASSERT_TRUE(program.waitForFinished(30000));
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), c.Status) << err;
        // Only the start of standard error is compared.
        EXPECT_EQ(err.rfind(c.Err, 0), 0u) << err;
    }
}

} // namespace
