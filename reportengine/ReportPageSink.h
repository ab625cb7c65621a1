#pragma once
// Pages travel one at a time from whoever produces them (a generation over the data, or
// a stored document) to whoever consumes them (the preview's store, the printer, an
// export, the native file), so that no consumer needs more than the page at hand.
#include "ReportPage.h"

class TReportPageSink {
public:
    virtual ~TReportPageSink() = default;
    virtual void BeginDocument(const TReportDocumentInfo& info) = 0;
    // The page is only valid during the call (the producer reuses it); the fonts it points
    // to stay valid until EndDocument.
    virtual void AddPage(const TReportPage& page) = 0;
    virtual void EndDocument() = 0;
};

// Told how far a long job has come; total is 0 or less when not known in advance.
class TReportProgress {
public:
    virtual ~TReportProgress() = default;
    virtual void Progress(int pagesDone, int done, int total) = 0;
};

class TReportPageSource {
public:
    virtual ~TReportPageSource() = default;
    // Hands every page to the sink in order. An exception from the sink ends the run and
    // leaves this call: nothing more reaches the sink.
    virtual void Produce(TReportPageSink& sink, TReportProgress* progress = nullptr) = 0;
};
