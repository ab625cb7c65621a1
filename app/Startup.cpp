#include "Startup.h"

#include "app/ApplicationShell.h"
#include "report/RptEntry.h"

int RunVitalstep(int& argc, char** argv) {
    TStartupPlan plan = DefaultStartupPlan();
    // Units that must initialize before the application object (the export filters'
    // registration with the report engine) are added to plan.Units.
    plan.CreateMainWindow = [] { return new TfrmRptEntry; };
    return RunApplication(argc, argv, std::move(plan));
}
