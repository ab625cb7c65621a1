#include "cli/ReportPages.h"
#include "cli/ReportProgramMain.h"

// Printing is the helper's (see ReportHandOver.h): every other run is made here.
int main(int argc, char** argv) {
    return RunReportProgram(argc, argv, {PageFormatNames, ExportReportPages});
}
