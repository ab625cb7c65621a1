#include "Startup.h"

#include "filters/ExportOptions.h"
#include "report/RptEntry.h"

TStartupPlan VitalstepStartupPlan() {
    TStartupPlan plan = DefaultStartupPlan();
    // The preview's Save dialog lists the export filters from the first window on, and
    // they stay registered until the last window has gone.
    plan.Units.push_back({RegisterExportFilters, UnregisterExportFilters});
    plan.CreateMainWindow = [] { return new TfrmRptEntry; };
    return plan;
}

int RunVitalstep(int& argc, char** argv) {
    return RunApplication(argc, argv, VitalstepStartupPlan());
}
