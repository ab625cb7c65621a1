// Times the report engine (and printing) on a long visit list laid out like the attendance report:
//   report_engine_bench [rows [directory]]
// Rows default to 100,000 (about 2,100 pages); the report file goes to the directory
// (default: the system's temporary directory) and is removed afterwards. Streaming
// phases run first, so the peak memory printed after them is theirs alone; keeping every
// page for the preview comes last.
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportExport.h"
#include "reportengine/ReportGenerator.h"
#include "reportengine/ReportPagePainter.h"
#include "reportengine/ReportPageSearch.h"
#include "reportengine/ReportPrinter.h"
#include "reportengine/ReportThumbnails.h"
#include "reportengine/ReportUnits.h"
#include "tests/reportengine/VisitListReport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Rows computed from their number, so the data set itself takes no memory.
class TSyntheticVisits final : public TReportDataSet {
public:
    explicit TSyntheticVisits(int rows) : FRows(rows) {}
    void First() override { FRow = 0; }
    bool Eof() const override { return FRow >= FRows; }
    void Next() override { ++FRow; }
    // Each of the four text field names maps to its position; any other name gets 4, which
    // DateTimeAt serves because it ignores its index.
    int FieldIndex(const std::string& name) const override {
        for (int index = 0; index < 4; ++index)
            if (name == TextFields[index])
                return index;
        return 4; // the time of the visit
    }
    std::string StringAt(int index) const override {
        switch (index) {
        case 0:
            // Member numbers run from 10001 to 14000 and repeat every 4000 rows.
            return std::to_string(10001 + FRow % 4000);
        case 1:
            // The card number follows the member number: row 5 gives VS4400035, and row 4005 gives
            // the same number again.
            return "VS" + std::to_string(4400000 + FRow % 4000 * 7);
        case 2:
            // First names change on every row and last names every 8 rows, which makes 64 name
            // pairs that repeat every 64 rows.
            return FirstNames[FRow % 8];
        default:
            return LastNames[(FRow / 8) % 8];
        }
    }
    TDateTime DateTimeAt(int) const override {
        // The day grows by one every 3400 rows, the hour runs from 6 to 19 and the minute from 0
        // to 59; for example, row 3415 falls on the second day at 19:55.
        return 46327.0 + FRow / 3400 + (6 + FRow % 14) / 24.0 + (FRow % 60) / 1440.0;
    }
    int RecordCount() const override { return FRows; }

private:
    static constexpr const char* TextFields[] = {"MemberNo", "blue", "FirstName", "LastName"};
    static constexpr const char* FirstNames[] = {"Margaret", "Harold", "Evelyn",   "Walter",
                                                 "Dorothy",  "Eugene", "Beatrice", "Clarence"};
    static constexpr const char* LastNames[] = {"Okonkwo-Lindqvist", "Baker",  "Nguyen",
                                                "Schmidt",           "Rossi",  "Kowalczyk",
                                                "Hernandez",         "O'Brien"};
    int FRows;
    int FRow = 0;
};

// Counts the pages on their way to the next sink, if there is one.
class TCountingSink final : public TReportPageSink {
public:
    // With no next sink the pages are only counted and then dropped, so the phase measures
    // generation alone.
    explicit TCountingSink(TReportPageSink* next = nullptr) : FNext(next) {}
    void BeginDocument(const TReportDocumentInfo& info) override {
        if (FNext)
            FNext->BeginDocument(info);
    }
    void AddPage(const TReportPage& page) override {
        ++Pages;
        if (FNext)
            FNext->AddPage(page);
    }
    void EndDocument() override {
        if (FNext)
            FNext->EndDocument();
    }
    int Pages = 0;

private:
    TReportPageSink* FNext;
};

class TCountingFilter final : public TReportExportFilter {
public:
    // Counts the opened pages and the bytes of their texts and keeps nothing, so the export phase
    // runs the filter framework without writing any output.
    TCountingFilter() : TReportExportFilter("") {}
    void BeginExport(int, int, const TFontSpec&) override {}
    void ClosePage() override {}
    void EndExport() override {}
    void OpenPage() override { ++Pages; }
    void PlaceGraphic(const TReportGraphic&, double, double) override {}
    void PlaceBandGraphic(const TReportGraphic&, double, double, double) override {}
    void PlaceText(double, double, const TFontSpec&, TColor, TTextAlignment,
                   const std::string& text) override {
        Bytes += static_cast<long>(text.size());
    }
    int Pages = 0;
    long Bytes = 0;
};

// Current and peak resident memory in MiB, from the kernel's own account.
std::pair<double, double> Memory() {
    // The kernel reports VmRSS, the current resident size, and VmHWM, its peak, in kB, and
    // dividing by 1024 gives MiB; if the file cannot be read, both values stay 0.
    std::ifstream status("/proc/self/status");
    double current = 0;
    double peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            current = std::stod(line.substr(6)) / 1024;
        if (line.starts_with("VmHWM:"))
            peak = std::stod(line.substr(6)) / 1024;
    }
    return {current, peak};
}

template <typename TJob> void Time(const char* phase, int rows, TJob job) {
    const auto start = std::chrono::steady_clock::now();
    // The job returns the number of pages it saw, which gives the pages per second, while rows per
    // second uses the row count passed in.
    const int pages = job();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto [current, peak] = Memory();
    std::printf(
        "%-28s %6d pages %8.3f s %9.0f pages/s %10.0f rows/s   RSS %6.1f MiB, peak %6.1f MiB\n",
        phase, pages, seconds, pages / seconds, rows / seconds, current, peak);
}

// Milliseconds per run of job, over runs runs.
template <typename TJob> void TimeEach(const char* phase, int runs, TJob job) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run)
        job(run);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The time is printed as the average of one run.
    std::printf("%-28s %8.2f ms each (%d runs)\n", phase, ms / runs, runs);
}

// What the preview does on a long report: draw a page at its zoom, draw a thumbnail,
// find a text on every page.
void TimePreview(const TReportDocument& document) {
    const int pages = document.PageCount();
    if (pages == 0)
        return;
    // Up to 50 pages are sampled evenly: with 2100 pages the stride pages/runs is 42, so pages 0,
    // 42 and so on up to 2058 are drawn.
    const int runs = std::min(pages, 50);
    // The zoom that fits a Letter sheet into a window about 900 pixels high.
    const double zoom = 0.82;
    // Converts report units to pixels at this zoom.
    const double scale = zoom * PixelsPerInch / UnitsPerInch;
    QImage sheet(static_cast<int>(document.Info().PaperWidth * scale),
                 static_cast<int>(document.Info().PaperHeight * scale), QImage::Format_RGB32);
    TimeEach("preview: draw a page at 82%", runs, [&](int run) {
        // The same sheet is reused, so each run clears it first.
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        PaintReportPage(painter, document.Pages()[run * (pages / runs)], scale);
    });
    TThumbnailModel thumbnails(112);
    thumbnails.SetDocument(&document);
    TimeEach("preview: draw a thumbnail", runs, [&](int run) {
        thumbnails.data(thumbnails.index(run * (pages / runs)), Qt::DecorationRole);
    });
    // The needles are part of a last name in the data, a single letter, and a text the data never
    // holds.
    for (const char* needle : {"okonkwo", "e", "no such name"}) {
        int hits = 0;
        const std::string phase = std::string("preview: find \"") + needle + "\"";
        TimeEach(phase.c_str(), 5, [&](int) {
            // Each run starts a new search, so the printed hits are those of the last run alone.
            TReportPageSearch search(document.Pages(), QString::fromUtf8(needle));
            search.Step(pages);
            hits = static_cast<int>(search.Hits().size());
        });
        std::printf("%-28s %8d hits on %d pages\n", "", hits, pages);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the bench run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::stoi(argv[1]) : 100000;
    const std::filesystem::path directory =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    const std::string file = (directory / "report_engine_bench.vsr").string();

    TVisitListReport sample;
    TSyntheticVisits data(rows);
    // The report reads the synthetic rows, so no database query is involved.
    sample.Report.DataSet = &data;
    TReportGenerator generator(sample.Report);
    std::printf("%d rows; memory at start: RSS %.1f MiB\n", rows, Memory().first);

    Time("generate (streamed)", rows, [&] {
        TCountingSink sink;
        generator.Produce(sink);
        return sink.Pages;
    });
    Time("export to a filter", rows, [&] {
        TCountingFilter filter;
        ExportReport(generator, filter);
        return filter.Pages;
    });
    Time("save report file", rows, [&] {
        TNativeReportWriter writer(file);
        // The counting sink sits in front of the writer and forwards every page to it.
        TCountingSink sink(&writer);
        generator.Produce(sink);
        return sink.Pages;
    });
    std::printf("report file: %.1f MiB\n", std::filesystem::file_size(file) / 1048576.0);
    // Reads back the file the save phase just wrote, so this phase depends on that one running
    // before it.
    Time("open report file", rows, [&] {
        TCountingSink sink;
        TNativeReportReader(file).Produce(sink);
        return sink.Pages;
    });
    const std::string pdf = (directory / "report_engine_bench.pdf").string();
    Time("print to a PDF file", rows, [&] {
        TReportPrinter printer(sample.Report.Title, sample.Report.Page.PaperWidth(),
                               sample.Report.Page.PaperHeight());
        printer.Printer().setOutputFormat(QPrinter::PdfFormat);
        printer.Printer().setOutputFileName(QString::fromStdString(pdf));
        TCountingSink pages;
        // The page count comes from a separate pass into a counting sink, and the time of that
        // pass is part of this phase along with the printing.
        generator.Produce(pages);
        printer.Print(generator);
        return pages.Pages;
    });
    std::printf("PDF file: %.1f MiB\n", std::filesystem::file_size(pdf) / 1048576.0);
    // The PDF is removed right away, while the report file stays until the end of main.
    std::filesystem::remove(pdf);
    TReportDocument document;
    // The document keeps every page, which the preview timings that follow need.
    Time("keep all pages (preview)", rows, [&] {
        generator.Produce(document);
        return document.PageCount();
    });
    TimePreview(document);
    std::filesystem::remove(file);
    std::printf("total visits printed: %d\n", sample.VisitCount);
    return 0;
}
