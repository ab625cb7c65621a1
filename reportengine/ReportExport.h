#pragma once
// Exporting replays a report's pages into an export filter: BeginExport with the paper
// size in whole engine units and the base font; for every page ClosePage (for the page
// before; the first finds none), OpenPage, the page's graphics, then PlaceText once per
// text line in printing order; after the last page ClosePage and EndExport. An exception
// leaving any filter call ends the export there, with no further call, and reaches the
// caller.
#include "Report.h"
#include "ReportExportFilter.h"
#include "ReportPageSink.h"

// Generates the pages from the source afresh while the filter writes them.
void ExportReport(TReportPageSource& source, TReportExportFilter& filter,
                  TReportProgress* progress = nullptr);
// One more pass over the report's data set, straight into the filter.
void ExportReport(TReport& report, TReportExportFilter& filter,
                  TReportProgress* progress = nullptr);
