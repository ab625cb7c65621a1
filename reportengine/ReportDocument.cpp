/*
 * Keeps a finished report's pages in memory as a page sink and replays them, with progress, to any
 * other sink.
 */
#include "ReportDocument.h"

void TReportDocument::BeginDocument(const TReportDocumentInfo& info) {
    FInfo = info;
    FPages.clear();
    FFonts = TReportFontTable();
}

void TReportDocument::AddPage(const TReportPage& page) {
    TReportPage& copy = FPages.emplace_back(page);
    // The producer's fonts die with its pass; point at copies of our own.
    const TFontSpec* from = nullptr;
    const TFontSpec* to = nullptr;
    // from and to remember the last font, so a run of texts in the same font is interned only
    // once.
    for (TReportText& text : copy.Texts) {
        if (text.Font != from) {
            from = text.Font;
            to = FFonts.Intern(*from);
        }
        text.Font = to;
    }
}

void TReportDocument::Produce(TReportPageSink& sink, TReportProgress* progress) {
    sink.BeginDocument(FInfo);
    int done = 0;
    for (const TReportPage& page : FPages) {
        sink.AddPage(page);
        ++done;
        if (progress)
            progress->Progress(done, done, PageCount());
    }
    sink.EndDocument();
}
