#include "ReportCommand.h"

#include "club/ClubSession.h"
#include "config/DateHelpers.h"
#include "config/TlsIniFile.h"
#include "config/WorkstationRegistration.h"
#include "filters/ExportOptions.h"
#include "platform/Clock.h"
#include "platform/MachineIdentifier.h"
#include "platform/RegionalSettings.h"
#include "platform/UserInterface.h"
#include "report/ReportDet.h"
#include "report/UsageExport.h"
#include "report/UsageRange.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/PrintQueue.h"
#include "reportengine/ReportExport.h"
#include "reportengine/ReportFilterRegistry.h"
#include "reportengine/ReportGenerator.h"
#include "reportengine/ReportPrinter.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char Program[] = "vitalstep-report";

class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The report could not be made; the message says why.
class EReportCommand : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TRequest {
    bool Help = false;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    std::string Format;
    fs::path OutputFile;
    // Set for --print, and then empty for the default printer.
    std::optional<std::string> Queue;
};

std::string Lower(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// How a format name is made: the usage export, the report file, or an export filter.
struct TFormat {
    std::string Name;
    TReportExportFilterClass FilterClass{}; // none: txt or native
};

// txt and native, then every registered filter under its default extension, except
// the CSS2 pages, which share their extension with the HTML pages.
std::vector<TFormat> Formats() {
    std::vector<TFormat> formats{{"txt"}, {"native"}};
    for (const TReportFilterEntry& entry : ReportFilterRegistry().Entries()) {
        const bool css2 = entry.FilterClass == ExportOptions().CSS2Options.FilterClass();
        formats.push_back({css2 ? "css2" : Lower(entry.DefaultExtension), entry.FilterClass});
    }
    return formats;
}

// The names the command accepts: txt, native, then the filters in registration order.
std::vector<std::string> ReportFormatNames() {
    std::vector<std::string> names;
    for (const TFormat& format : Formats())
        names.push_back(format.Name);
    return names;
}

std::string FormatList() {
    std::string list;
    for (const std::string& name : ReportFormatNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string RangeList() {
    std::string list;
    for (const char* name : RangeCaptions)
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

// A script's dates should not depend on the machine's locale, so the ISO form is read
// everywhere; a person may type the regional short form, as in the report dialog.
TDateTime DateOption(const std::string& option, const std::string& text) {
    TDateTime date = ParseIsoDate(text);
    if (date == 0)
        date = ParseDate(text);
    if (date == 0)
        throw EUsage(option + " \"" + text + "\" is not a date; write it year-month-day, for " +
                     "example " + FormatDateTime("yyyy\"-\"mm\"-\"dd", Clock::Today()) +
                     ", or month/day/year, for example " +
                     FormatDateTime(Regional().ShortDateFormat, Clock::Today()));
    return date;
}

TRequest ParseArguments(const std::vector<std::string>& args) {
    TRequest request;
    std::optional<std::string> from, to, range, format, output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help") {
            request.Help = true;
            return request;
        }
        if (name == "--print") {
            if (request.Queue)
                throw EUsage("the option --print is given twice");
            // The queue is optional: a next argument that is no option names it.
            const bool named = i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0;
            request.Queue = named ? args[++i] : "";
            continue;
        }
        std::optional<std::string>* target = name == "--from"     ? &from
                                             : name == "--to"     ? &to
                                             : name == "--range"  ? &range
                                             : name == "--format" ? &format
                                             : name == "-o"       ? &output
                                                                  : nullptr;
        if (!target)
            throw EUsage(name.rfind('-', 0) == 0 ? "unknown option " + name
                                                 : "unexpected argument \"" + name + "\"");
        if (i + 1 == args.size())
            throw EUsage("the option " + name + " needs a value");
        if (target->has_value())
            throw EUsage("the option " + name + " is given twice");
        *target = args[++i];
    }

    if (range && (from || to))
        throw EUsage("give either --range or --from and --to, not both");
    if (!range && !from && !to)
        throw EUsage("give the report's dates: --from DATE --to DATE, or --range NAME");
    if (!range && (!from || !to))
        throw EUsage(from ? "--to is missing" : "--from is missing");
    if (request.Queue && (format || output))
        throw EUsage("--print sends the report to a printer; leave out --format and -o");
    if (!request.Queue && !format)
        throw EUsage("--format is missing; one of " + FormatList() + ", or --print");
    if (!request.Queue && !output)
        throw EUsage("-o FILE is missing");

    if (format) {
        request.Format = *format;
        bool known = false;
        for (const std::string& name : ReportFormatNames())
            known = known || name == request.Format;
        if (!known)
            throw EUsage("unknown format \"" + request.Format + "\"; one of " + FormatList());
    }

    if (range) {
        const int item = RangeItemByName(*range);
        if (item < 0)
            throw EUsage("unknown range \"" + *range + "\"; one of " + RangeList());
        const TUsageRange dates = RangeDates(static_cast<TRangeItem>(item), Clock::Today());
        request.FromDate = dates.From;
        request.ToDate = dates.To;
    } else {
        request.FromDate = DateOption("--from", *from);
        request.ToDate = DateOption("--to", *to);
        if (request.ToDate < request.FromDate)
            throw EUsage("the to date " + *to + " is before the from date " + *from);
    }

    if (!output)
        return request;
    request.OutputFile = *output;
    if (request.OutputFile.filename().empty())
        throw EUsage("-o needs a file name, not the directory \"" + *output + "\"");
    const fs::path directory =
        request.OutputFile.parent_path().empty() ? fs::path(".") : request.OutputFile.parent_path();
    std::error_code error;
    if (!fs::is_directory(directory, error))
        throw EUsage("the output directory \"" + directory.string() + "\" does not exist");
    if (fs::is_directory(request.OutputFile, error))
        throw EUsage("-o names the directory \"" + *output + "\"; give a file name");
    return request;
}

// Progress on standard error, only for a report that takes a while, and at most once a
// second, so that short runs stay quiet and long ones do not flood a log.
class TStreamProgress final : public TReportProgress {
public:
    explicit TStreamProgress(std::ostream& err) : FErr(err) {}

    void Progress(int pagesDone, int done, int) override {
        Pages = pagesDone;
        const auto now = std::chrono::steady_clock::now();
        if (now - FLastReport < std::chrono::seconds(1))
            return;
        FLastReport = now;
        FErr << Program << ": " << pagesDone << " pages, " << done << " visits so far\n"
             << std::flush;
    }

    int Pages = 0;

private:
    std::ostream& FErr;
    // The first report comes a second after the start.
    std::chrono::steady_clock::time_point FLastReport = std::chrono::steady_clock::now();
};

// The dialog's store would ask for a name on a computer that has none; a command that
// may run unattended must not wait for an answer that never comes.
void RequireWorkstationName() {
    const std::string systemFile = FindConfigDir() + "DAD.INI";
    if (RegisteredWorkstationName(systemFile, MachineKey(MachineIdentifier())).empty())
        throw EReportCommand("This computer has no registered workstation name in " + systemFile +
                             "; register one with: clubdb workstation NAME");
}

// The export filters are registered for the length of a run, as in the windowed tool.
class TFilterRegistration {
public:
    TFilterRegistration() { RegisterExportFilters(); }
    ~TFilterRegistration() { UnregisterExportFilters(); }
    TFilterRegistration(const TFilterRegistration&) = delete;
    TFilterRegistration& operator=(const TFilterRegistration&) = delete;
};

// The run's session, set up as the windowed tool sets it up: a private directory for the
// engine's temporary files, removed at the end, and the engine settings kept at their
// values. The lock-out monitor and the path recovery dialog are for a person at the
// screen; they belong to the desktop program's data module, not to this command. A
// failure is told, as there, and the run goes on as far as it can.
class TRunSession {
public:
    TRunSession() {
        RunHandler([this] { FSession.SetupSession(); });
    }
    ~TRunSession() {
        RunHandler([this] { FSession.CloseSession(); });
    }
    TRunSession(const TRunSession&) = delete;
    TRunSession& operator=(const TRunSession&) = delete;

private:
    TClubSession FSession;
};

class TConfigurationStore {
public:
    TConfigurationStore() { CreateIniFile(); }
    ~TConfigurationStore() { FreeIniFile(); }
    TConfigurationStore(const TConfigurationStore&) = delete;
    TConfigurationStore& operator=(const TConfigurationStore&) = delete;
};

int MakeReport(const TRequest& request, std::ostream& out, std::ostream& err) {
    RequireWorkstationName();
    const TConfigurationStore store;
    const TRunSession session;
    const std::string file = request.OutputFile.string();

    if (request.Format == "txt") {
        // The Export button's file: a range without visits gives an empty file, as there.
        const long long visits = WriteUsageExport(request.FromDate, request.ToDate, file);
        out << "Export Finished. " << visits << " visits, "
            << AttendanceDateLine(request.FromDate, request.ToDate) << ": " << file << "\n";
        return rcsDone;
    }

    // The printer is looked for first: a wrong name in a scheduled job shows on the first
    // run, not only on the first day with visits.
    const std::string queue = request.Queue ? FindPrintQueue(*request.Queue) : "";
    TfrmReportDetail form;
    if (!form.LoadVisits(request.FromDate, request.ToDate)) {
        err << Program << ": " << NoReportDataMessage
            << (request.Queue ? " Nothing was printed.\n" : " No file was written.\n");
        return rcsNoData;
    }
    TStreamProgress progress(err);
    if (request.Queue) {
        TReportPrinter printer(form.Report.Title, form.Report.Page.PaperWidth(),
                               form.Report.Page.PaperHeight());
        TReportGenerator generator(form.Report);
        const int job = printer.PrintOnQueue(queue, generator, &progress);
        out << "Total Visits " << form.VisitCount() << " on " << progress.Pages << " pages, "
            << AttendanceDateLine(request.FromDate, request.ToDate) << ": printer " << queue
            << ", job " << queue << "-" << job << "\n";
        return rcsDone;
    }
    if (request.Format == "native") {
        TReportGenerator generator(form.Report);
        SaveNativeReport(generator, file, &progress);
    } else {
        for (const TFormat& format : Formats())
            if (format.Name == request.Format) {
                const std::unique_ptr<TReportExportFilter> filter = format.FilterClass(file);
                ExportReport(form.Report, *filter, &progress);
            }
    }
    // The page-file formats leave the chosen name itself unused.
    std::error_code error;
    const std::string written =
        fs::exists(request.OutputFile, error)
            ? file
            : "page files in " + fs::absolute(request.OutputFile).parent_path().string();
    out << "Total Visits " << form.VisitCount() << " on " << progress.Pages << " pages, "
        << AttendanceDateLine(request.FromDate, request.ToDate) << ": " << written << "\n";
    return rcsDone;
}

} // namespace

void KeepQtNoticesOffStandardError() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", Program, qPrintable(text));
    });
}

std::string VitalstepReportHelp() {
    return std::string("Usage: ") + Program +
           " (--from DATE --to DATE | --range NAME) --format FORMAT -o FILE\n"
           "       " +
           Program +
           " (--from DATE --to DATE | --range NAME) --print [QUEUE]\n"
           "\n"
           "Writes or prints the Vitalstep usage report of the club that the database\n"
           "alias diDerAvIvoz points at: every check-in of the members enrolled in the\n"
           "programme, from the from-date at 00:00:00 up to the to-date at 00:00:00,\n"
           "with the total at the end. Nothing is shown and nothing is asked.\n"
           "\n"
           "  --from DATE, --to DATE   the range, as year-month-day (2026-12-01) under\n"
           "                           any regional settings, or month/day/year with\n"
           "                           the regional date separator (12/1/2026, 12/1/26);\n"
           "                           the to-date may not be before the from-date\n"
           "  --range NAME             a range of the report dialog, counted from today:\n"
           "                           " +
           RangeList() +
           "\n"
           "  --format FORMAT          txt      the quoted text file of the Export button\n"
           "                           native   the report file the preview opens\n"
           "                           wk1, wq1, xls, bmp, jpg, rtf, htm, css2, pdf, xlsx\n"
           "                                    the preview's export filters; xlsx is an\n"
           "                                    Excel workbook of one table with typed date\n"
           "                                    and time cells; htm and css2\n"
           "                                    write one page file per report page,\n"
           "                                    RPT0001.HTM, RPT0002.HTM, ..., bmp and jpg\n"
           "                                    one image per page, IMG0001.bmp or\n"
           "                                    IMG0001.jpg, ..., all beside FILE, which\n"
           "                                    itself is then not kept\n"
           "  -o FILE                  the file to write (replaced when it exists); its\n"
           "                           directory must exist\n"
           "  --print [QUEUE]          prints the report on the CUPS queue QUEUE, or on\n"
           "                           the default printer, on the report's Letter\n"
           "                           paper, every page, one copy, one-sided, and\n"
           "                           prints the job's id (QUEUE-N, for lpstat and\n"
           "                           cancel); for scheduled printing\n"
           "  --help                   this text\n"
           "\n"
           "The computer needs a registered workstation name first (clubdb workstation\n"
           "NAME). Long reports print their progress on standard error.\n"
           "\n"
           "Exit status: 0 written or printed, 1 failed (club, database, file, or no such\n"
           "printer), 2 wrong arguments, 3 no visit in the range (nothing written or\n"
           "printed; txt writes an empty file instead).\n";
}

bool NeedsFonts(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--format" && args[i + 1] == "txt")
            return false;
    return true;
}

int RunVitalstepReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    LoadRegionalSettings();
    const TFilterRegistration filters;
    TRequest request;
    try {
        request = ParseArguments(args);
    } catch (const EUsage& error) {
        err << Program << ": " << error.what() << "\n"
            << "Try '" << Program << " --help' for more information.\n";
        return rcsBadArguments;
    }
    if (request.Help) {
        out << VitalstepReportHelp();
        return rcsDone;
    }
    try {
        return MakeReport(request, out, err);
    } catch (const std::exception& error) {
        err << Program << ": " << error.what() << "\n";
        return rcsFailed;
    }
}
