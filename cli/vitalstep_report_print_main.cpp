#include "cli/ReportHelperMain.h"
#include "cli/ReportPages.h"
#include "cli/ReportPrint.h"

// vitalstep-report --print, handed over with its arguments.
int main(int argc, char** argv) {
    const TFilterRegistration filters;
    return RunReportHelper(argc, argv, {PageFormatNames, ExportReportPages, PrintReportPages});
}
