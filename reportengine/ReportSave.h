#pragma once
// The preview's Save command: the report's own format or any registered export filter.
#include "ReportPageSink.h"

#include <string>
#include <vector>

// The Save dialog's list: the native format first, then each registered filter class in
// registration order, as "Display Name (*.EXT)".
std::vector<std::string> SaveDialogFilters();

// Asks for a file name and a format, then saves the source's pages: as a report file, or
// by constructing the chosen filter with the file name and exporting into it. A name
// typed without an extension gets the chosen format's. A failure is shown in the error
// box. True when the report was saved.
bool SaveReportAs(TReportPageSource& source, TReportProgress* progress = nullptr);
