#pragma once
#include "ReportCommand.h"

// The main of a helper program that draws the report: no display, only fonts.
int RunReportHelper(int argc, char** argv, const TReportParts& parts);
