#pragma once
// Drives an export filter with a report shaped like the attendance report (US Letter,
// 12.7 mm margins, a page header with titles and column headings, 8 pt detail lines,
// the total at the end), without a database or the report engine. For filter tests and
// for looking at a filter's output in a real reader.
#include "reportengine/ReportExportFilter.h"

#include <array>

struct TSampleReportShape {
    int Visits = 100;
    std::string ClubName = "Riverside Fitness & Spa";
};

// Runs the whole call sequence of one export; returns the number of pages sent.
int ExportSampleReport(TReportExportFilter& filter, const TSampleReportShape& shape = {});

// The six texts of visit line i (0-based), left to right: member number, programme id,
// first name, last name, visit date, visit time.
std::array<std::string, 6> SampleVisitTexts(int i);
