#pragma once
// The start-up of the vitalstep program: the application shell with the report entry
// dialog as its main window.
int RunVitalstep(int& argc, char** argv);
