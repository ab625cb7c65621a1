#include "cli/ReportHelperMain.h"
#include "cli/ReportPages.h"

// vitalstep-report's runs that write the report's pages; printing is the other helper's.
int main(int argc, char** argv) {
    const TFilterRegistration filters;
    return RunReportHelper(argc, argv, {PageFormatNames, ExportReportPages, nullptr});
}
