#pragma once
#include "ReportFontTable.h"
#include "ReportPageSink.h"

#include <vector>

// Rendered pages kept in memory: what the preview shows, and what a report file opens
// into. As a sink it keeps copies of the pages it is given (with its own fonts); as a
// source it hands them out again, unchanged.
class TReportDocument final : public TReportPageSink, public TReportPageSource {
public:
    TReportDocument() = default;
    TReportDocument(const TReportDocument&) = delete;
    TReportDocument& operator=(const TReportDocument&) = delete;

    const TReportDocumentInfo& Info() const { return FInfo; }
    const std::vector<TReportPage>& Pages() const { return FPages; }
    int PageCount() const { return static_cast<int>(FPages.size()); }

    // Starts the document afresh.
    void BeginDocument(const TReportDocumentInfo& info) override;
    void AddPage(const TReportPage& page) override;
    void EndDocument() override {}

    void Produce(TReportPageSink& sink, TReportProgress* progress = nullptr) override;

private:
    TReportDocumentInfo FInfo;
    TReportFontTable FFonts;
    std::vector<TReportPage> FPages;
};
