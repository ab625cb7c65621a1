/*
 * Runs the Vitalstep report command from its arguments. RunVitalstepReport loads the regional
 * settings, then ParseArguments turns the arguments into a TReportRequest, raising EUsage for
 * anything wrong with them. A usage error gives rcsBadArguments, and --help prints the help text.
 * Otherwise MakeReport picks one of three paths: printing, a page export through the report parts,
 * or the plain text usage export. Any other exception from those paths is reported and gives
 * rcsFailed. NeedsFonts and KeepQtNoticesOffStandardError stand apart, for the caller to use
 * before the run.
 */
#include "ReportCommand.h"

#include "ReportHandOver.h"
#include "ReportRun.h"
#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "report/UsageExport.h"
#include "report/UsageRange.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const Program = ReportProgram;

// A separate type so that only argument mistakes become rcsBadArguments, while other failures take
// the rcsFailed path.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// txt, then "native" and the export filters.
std::vector<std::string> ReportFormatNames(const TReportParts& parts) {
    // txt comes first so lists and messages show it before the page formats.
    std::vector<std::string> names{"txt"};
    for (std::string& name : parts.PageFormatNames())
        names.push_back(std::move(name));
    return names;
}

std::string FormatList(const TReportParts& parts) {
    std::string list;
    for (const std::string& name : ReportFormatNames(parts))
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Each caption is quoted, giving for example "A", "B".
std::string RangeList() {
    std::string list;
    for (const char* name : RangeCaptions)
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

// A script's dates should not depend on the machine's locale, so the ISO form is read
// everywhere; a person may type the regional short form, as in the report dialog.
TDateTime DateOption(const std::string& option, const std::string& text) {
    // A result of 0 means the text did not parse; the ISO form is tried first, then the regional
    // short form.
    TDateTime date = ParseIsoDate(text);
    if (date == 0)
        date = ParseDate(text);
    // The error shows today's date in both accepted forms as examples.
    if (date == 0)
        throw EUsage(option + " \"" + text + "\" is not a date; write it year-month-day, for " +
                     "example " + FormatDateTime("yyyy\"-\"mm\"-\"dd", Clock::Today()) +
                     ", or month/day/year, for example " +
                     FormatDateTime(Regional().ShortDateFormat, Clock::Today()));
    return date;
}

TReportRequest ParseArguments(const std::vector<std::string>& args, const TReportParts& parts) {
    TReportRequest request;
    std::optional<std::string> from, to, range, format, output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // --help returns at once; arguments after it are not checked, though an earlier bad one
        // has already thrown.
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
        // Points at the slot of an option that takes a value; nullptr for anything else.
        std::optional<std::string>* target = name == "--from"     ? &from
                                             : name == "--to"     ? &to
                                             : name == "--range"  ? &range
                                             : name == "--format" ? &format
                                             : name == "-o"       ? &output
                                                                  : nullptr;
        // A word starting with '-' is an unknown option; any other word is a stray argument.
        if (!target)
            throw EUsage(name.rfind('-', 0) == 0 ? "unknown option " + name
                                                 : "unexpected argument \"" + name + "\"");
        // The next argument is always taken as the value, even one starting with '-', so "--to -o"
        // takes "-o" as the date.
        if (i + 1 == args.size())
            throw EUsage("the option " + name + " needs a value");
        if (target->has_value())
            throw EUsage("the option " + name + " is given twice");
        *target = args[++i];
    }

    // The checks run in this order and the first one that fails is reported; with only --from
    // given, the message is "--to is missing".
    if (range && (from || to))
        throw EUsage("give either --range or --from and --to, not both");
    if (!range && !from && !to)
        throw EUsage("give the report's dates: --from DATE --to DATE, or --range NAME");
    if (!range && (!from || !to))
        throw EUsage(from ? "--to is missing" : "--from is missing");
    if (request.Queue && (format || output))
        throw EUsage("--print sends the report to a printer; leave out --format and -o");
    if (!request.Queue && !format)
        throw EUsage("--format is missing; one of " + FormatList(parts) + ", or --print");
    if (!request.Queue && !output)
        throw EUsage("-o FILE is missing");

    if (format) {
        request.Format = *format;
        // The text export is known here; any other name needs the page formats' list.
        const std::vector<std::string> names =
            request.Format == "txt" ? std::vector<std::string>{"txt"} : ReportFormatNames(parts);
        if (std::find(names.begin(), names.end(), request.Format) == names.end())
            throw EUsage("unknown format \"" + request.Format + "\"; one of " + FormatList(parts));
    }

    if (range) {
        const int item = RangeItemByName(*range);
        // A negative item means the name matched no range caption.
        if (item < 0)
            throw EUsage("unknown range \"" + *range + "\"; one of " + RangeList());
        // A named range is counted from today, as in the report dialog.
        const TUsageRange dates = RangeDates(static_cast<TRangeItem>(item), Clock::Today());
        request.FromDate = dates.From;
        request.ToDate = dates.To;
    } else {
        request.FromDate = DateOption("--from", *from);
        request.ToDate = DateOption("--to", *to);
        // Equal dates pass; only a to-date before the from-date is refused.
        if (request.ToDate < request.FromDate)
            throw EUsage("the to date " + *to + " is before the from date " + *from);
    }

    // Only a print request gets here without -o, since the checks above demand -o whenever --print
    // is absent.
    if (!output)
        return request;
    request.OutputFile = *output;
    // A path ending in a separator, such as "out/", has an empty file name.
    if (request.OutputFile.filename().empty())
        throw EUsage("-o needs a file name, not the directory \"" + *output + "\"");
    // A bare file name is checked against the current directory.
    const fs::path directory =
        request.OutputFile.parent_path().empty() ? fs::path(".") : request.OutputFile.parent_path();
    std::error_code error;
    if (!fs::is_directory(directory, error))
        throw EUsage("the output directory \"" + directory.string() + "\" does not exist");
    // An existing directory named without a trailing separator is caught here.
    if (fs::is_directory(request.OutputFile, error))
        throw EUsage("-o names the directory \"" + *output + "\"; give a file name");
    return request;
}

// The Export button's file: a range without visits gives an empty file, as there.
int MakeUsageExport(const TReportRequest& request, std::ostream& out) {
    // The TReportRun object lives until the export has finished.
    const TReportRun run;
    const std::string file = request.OutputFile.string();
    // The visit count is printed even when it is zero, and the result is rcsDone either way.
    const long long visits = WriteUsageExport(request.FromDate, request.ToDate, file);
    out << "Export Finished. " << visits << " visits, "
        << AttendanceDateLine(request.FromDate, request.ToDate) << ": " << file << "\n";
    return rcsDone;
}

int MakeReport(const TReportRequest& request, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err, const TReportParts& parts) {
    // When the parts give no PrintPages, the original arguments are handed to PrintHelper.
    if (request.Queue)
        return parts.PrintPages ? parts.PrintPages(request, out, err)
                                : HandOverReport(PrintHelper, args, err);
    // Every format but txt goes to the parts' page export; its return code is passed through.
    if (request.Format != "txt")
        return parts.ExportPages(request, out, err);
    return MakeUsageExport(request, out);
}

} // namespace

bool NeedsFonts(const std::vector<std::string>& args) {
    // Only the exact pair "--format txt" turns fonts off; --print or any other format needs them.
    // The bound keeps the last argument from being read as an option's value.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--format" && args[i + 1] == "txt")
            return false;
    return true;
}

void KeepQtNoticesOffStandardError() {
    // Only critical and fatal messages are printed, prefixed with the program name; all other Qt
    // messages are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", Program, qPrintable(text));
    });
}

std::string VitalstepReportHelp() {
    // The text is built on each call from Program and the current range captions.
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

int RunVitalstepReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const TReportParts& parts) {
    // Loaded before parsing, because DateOption reads and shows dates in the regional short form.
    LoadRegionalSettings();
    TReportRequest request;
    try {
        request = ParseArguments(args, parts);
    } catch (const EUsage& error) {
        // The usage error is followed by a pointer to --help, and nothing is run.
        err << Program << ": " << error.what() << "\n"
            << "Try '" << Program << " --help' for more information.\n";
        return rcsBadArguments;
    }
    // Help is printed only after the arguments up to --help have parsed.
    if (request.Help) {
        out << VitalstepReportHelp();
        return rcsDone;
    }
    try {
        // MakeReport's own return codes pass through unchanged, and any exception it throws gives
        // rcsFailed.
        return MakeReport(request, args, out, err, parts);
    } catch (const std::exception& error) {
        err << Program << ": " << error.what() << "\n";
        return rcsFailed;
    }
}
