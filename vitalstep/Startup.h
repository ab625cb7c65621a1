#pragma once
// The start-up of the vitalstep program: the application shell with the report entry
// dialog as its main window.
#include "app/ApplicationShell.h"

// The shell's plan for this program: the export filters' registration among the units,
// the two data modules, and the report entry dialog as the main window.
TStartupPlan VitalstepStartupPlan();

int RunVitalstep(int& argc, char** argv);
