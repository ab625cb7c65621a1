#pragma once
// The report printed on a CUPS queue through Qt PrintSupport.
#include "ReportCommand.h"

int PrintReportPages(const TReportRequest& request, std::ostream& out, std::ostream& err);
