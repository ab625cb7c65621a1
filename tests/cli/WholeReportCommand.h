#pragma once
// vitalstep-report in-process with every part its programs have between them, so that
// no run is handed to a helper program.
#include "cli/ReportCommand.h"
#include "cli/ReportPages.h"
#include "cli/ReportPrint.h"

inline int RunWholeReportCommand(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
    const TFilterRegistration filters;
    return RunVitalstepReport(args, out, err,
                              {PageFormatNames, ExportReportPages, PrintReportPages});
}
