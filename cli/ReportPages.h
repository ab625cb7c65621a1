#pragma once
// The report's page formats: the report file and the export filters, drawn with Qt Gui.
#include "ReportCommand.h"

// "native", then every registered filter under its default extension, except the CSS2
// pages, which share their extension with the HTML pages.
std::vector<std::string> PageFormatNames();

int ExportReportPages(const TReportRequest& request, std::ostream& out, std::ostream& err);

// The export filters are registered for the length of a run, as in the windowed tool.
class TFilterRegistration {
public:
    TFilterRegistration();
    ~TFilterRegistration();
    TFilterRegistration(const TFilterRegistration&) = delete;
    TFilterRegistration& operator=(const TFilterRegistration&) = delete;
};
