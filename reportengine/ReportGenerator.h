#pragma once
#include "Report.h"
#include "ReportPageSink.h"

// Runs a report over its data set: one pass per Produce, each re-running the report's
// hooks from the start, so counts kept by the report are right in every pass. Only the
// page being filled is held; each finished page goes to the sink at once.
//
// Layout: the page header and below it the column headings open every page (the first
// too unless the report says otherwise); a detail band per row follows; the summary comes after the
// last row. A band that does not fit below what the page holds starts a new page; a band taller
// than an empty page is printed anyway, overflowing it, rather than never.
class TReportGenerator final : public TReportPageSource {
public:
    explicit TReportGenerator(TReport& report) : FReport(report) {}
    void Produce(TReportPageSink& sink, TReportProgress* progress = nullptr) override;

private:
    TReport& FReport;
};
