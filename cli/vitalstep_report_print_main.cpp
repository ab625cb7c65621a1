#include "cli/ReportPages.h"
#include "cli/ReportPrint.h"
#include "cli/ReportProgramMain.h"

// vitalstep-report --print, handed over with its arguments.
int main(int argc, char** argv) {
    return RunReportProgram(argc, argv, {PageFormatNames, ExportReportPages, PrintReportPages});
}
