#pragma once
// vitalstep-report: the attendance report of the usage report tool without a display,
// for scheduled hand-overs and scripts. It runs the dialog's own code: the same alias,
// configuration store, report query, report definition and export filters.
#include "platform/DateTime.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
enum TReportCommandStatus {
    rcsDone = 0,
    rcsFailed = 1, // the club, the database or the output failed
    rcsBadArguments = 2,
    rcsNoData = 3 // the range holds no visit; no file was written
};

inline constexpr char ReportProgram[] = "vitalstep-report";

// A run as its arguments ask for it.
struct TReportRequest {
    bool Help = false;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    std::string Format;
    std::filesystem::path OutputFile;
    // Set for --print, and then empty for the default printer.
    std::optional<std::string> Queue;
};

using TReportJob = int (*)(const TReportRequest&, std::ostream& out, std::ostream& err);

// The command's parts beyond the usage export. Printing needs Qt PrintSupport and CUPS:
// loading them would cost every export, so vitalstep-report leaves PrintPages null and
// hands a --print run, with its arguments, to the helper program that has it (see
// ReportHandOver.h).
struct TReportParts {
    // "native" and the export filters' names, in registration order.
    std::vector<std::string> (*PageFormatNames)() = nullptr;
    // Writes the report in request.Format to request.OutputFile.
    TReportJob ExportPages = nullptr;
    // Prints the report on request.Queue.
    TReportJob PrintPages = nullptr;
};

// Takes the arguments after the program's name; returns a TReportCommandStatus. The
// report's summary goes to out; errors and the progress of long reports go to err.
// Never asks anything: a computer without a registered workstation name is refused.
int RunVitalstepReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const TReportParts& parts);

std::string VitalstepReportHelp();

// Whether the run draws or measures texts, and so needs Qt Gui's fonts: all but the text
// export, which runs on Qt Core alone.
bool NeedsFonts(const std::vector<std::string>& args);

// Keeps Qt's own notices (a missing runtime directory and the like) off standard error,
// where scripts read the command's messages; Qt's critical errors still show. Call
// before creating the application object.
void KeepQtNoticesOffStandardError();
