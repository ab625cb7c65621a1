/*
 * Adapts the page-sink protocol to an export filter. TFilterSink turns BeginDocument, each AddPage
 * and EndDocument into the filter's calls, and ExportReport has a source produce its pages
 * straight into that sink. Nothing is buffered, so the filter handles each page while the source
 * still holds it.
 */
#include "ReportExport.h"

#include "ReportGenerator.h"

namespace {

class TFilterSink final : public TReportPageSink {
public:
    explicit TFilterSink(TReportExportFilter& filter) : FFilter(filter) {}

    void BeginDocument(const TReportDocumentInfo& info) override {
        FFilter.BeginExport(info.PaperWidth, info.PaperHeight, info.Font);
    }

    // The page's fonts outlive the ClosePage that the next page (or the end) sends for
    // it: they belong to the source for its whole run.
    void AddPage(const TReportPage& page) override {
        // Every page, the first included, is preceded by a ClosePage, so a page is closed only
        // once the next one arrives; EndDocument closes the last.
        FFilter.ClosePage();
        FFilter.OpenPage();
        for (const TReportGraphic& graphic : page.Graphics)
            FFilter.PlaceBandGraphic(graphic, graphic.Top, graphic.Left, graphic.Width);
        for (const TReportText& text : page.Texts) {
            FFilter.DescribeText(text.Info);
            // Each text's Font must point at a live font, since it is dereferenced here.
            FFilter.PlaceText(text.X, text.Y, *text.Font, text.Background, text.Alignment,
                              text.Text);
        }
    }

    void EndDocument() override {
        FFilter.ClosePage();
        FFilter.EndExport();
    }

private:
    TReportExportFilter& FFilter;
};

} // namespace

void ExportReport(TReportPageSource& source, TReportExportFilter& filter,
                  TReportProgress* progress) {
    TFilterSink sink(filter);
    source.Produce(sink, progress);
}

void ExportReport(TReport& report, TReportExportFilter& filter, TReportProgress* progress) {
    TReportGenerator generator(report);
    ExportReport(generator, filter, progress);
}
