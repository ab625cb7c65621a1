#include "cli/ReportHelperMain.h"
#include "cli/ReportPrint.h"

// vitalstep-report --print; the page formats are the other helper's.
int main(int argc, char** argv) {
    return RunReportHelper(argc, argv, {nullptr, nullptr, PrintReportPages});
}
