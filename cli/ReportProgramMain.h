#pragma once
#include "ReportCommand.h"

// The main of vitalstep-report and of its printing helper, which differ in their parts:
// no display is needed, only fonts, and the text export runs on Qt Core alone.
int RunReportProgram(int argc, char** argv, const TReportParts& parts);
