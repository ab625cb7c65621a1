// Writes what the attendance report of a date range puts on its pages, in the forms the
// peers of bench/run need to do the same job as our filters:
//
//   report_layout --from M/D/YYYY --to M/D/YYYY --texts FILE   PDF texts and places
//   report_layout --from M/D/YYYY --to M/D/YYYY --cells FILE   worksheet cells
//   report_layout --from M/D/YYYY --to M/D/YYYY --ppm DIR      page images, IMG0001.ppm ...
//
// The texts and cells come from the same report, engine and filter framework as the
// exports, so each line holds exactly what our PDF or Excel filter writes there.
#include "bench/PixmapPages.h"
#include "config/TlsIniFile.h"
#include "database/DateLiteral.h"
#include "filters/ExportFilter.h"
#include "filters/ExportOptions.h"
#include "filters/PDFFilter.h"
#include "filters/Units.h"
#include "platform/RegionalSettings.h"
#include "report/ReportDet.h"
#include "reportengine/ReportExport.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// The lines of a text as the PDF filter shows them: one per CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines{""};
    for (const char c : text)
        if (c == '\r')
            lines.emplace_back();
        else if (c != '\n')
            lines.back() += c;
    return lines;
}

// Tab-separated, one line per text line:
//   page  <page number>  <width pt>  <height pt>
//   text  <base font>  <size pt>  <x pt>  <y pt>  <UTF-8 text>
// in the order the PDF filter paints them; x and y are the start of the baseline's line
// in PDF user space, as its Td operator puts them.
class TTextsFilter final : public TExportFilter {
public:
    explicit TTextsFilter(const std::string& fileName) : TExportFilter(fileName) {}

protected:
    void OpenOutput() override {
        TExportFilter::OpenOutput();
        GroupByRows = false;
    }
    void BeginPage() override {
        TExportFilter::BeginPage();
        WriteText("page\t" + std::to_string(PageNumber) + "\t" +
                  std::to_string(ToPoints(PaperWidth)) + "\t" +
                  std::to_string(ToPoints(PaperHeight)) + "\n");
    }
    void WriteBand(const TReportBand& band) override {
        TReportBand items = band;
        std::stable_sort(items.begin(), items.end(),
                         [](const auto* a, const auto* b) { return a->Sequence < b->Sequence; });
        const int pageHeight = ToPoints(PaperHeight);
        for (const TReportItem* item : items) {
            const TFontSpec& font = *item->Font;
            int y = pageHeight - ToPoints(item->Top) + 2;
            for (const std::string& line : Lines(item->Text)) {
                WriteText("text\t" + BaseFontFor(font) + "\t" + std::to_string(font.Size) + "\t" +
                          std::to_string(ToPoints(item->TextLeft)) + "\t" + std::to_string(y) +
                          "\t" + line + "\n");
                y -= font.Size + 2;
            }
        }
    }
};

// Tab-separated, one line per worksheet cell, as the Excel filter fills them:
//   <row>  <column>  <font name>  <size pt>  <bold 0/1>  <italic 0/1>  <underline 0/1>
//   <alignment l/r/c>  <UTF-8 text, CR LF as one blank>
class TCellsFilter final : public TExportFilter {
public:
    explicit TCellsFilter(const std::string& fileName) : TExportFilter(fileName) {}

protected:
    void WriteBand(const TReportBand& band) override {
        int column = 0;
        for (const TReportItem* item : band) {
            const TFontSpec& font = *item->Font;
            std::string text;
            for (size_t i = 0; i < item->Text.size(); ++i)
                if (item->Text.compare(i, 2, "\r\n") == 0) {
                    text += ' ';
                    ++i;
                } else {
                    text += item->Text[i];
                }
            WriteText(std::to_string(BandCount) + "\t" + std::to_string(column++) + "\t" +
                      font.Name + "\t" + std::to_string(font.Size) + "\t" +
                      (font.Bold ? "1" : "0") + "\t" + (font.Italic ? "1" : "0") + "\t" +
                      (font.Underline ? "1" : "0") + "\t" +
                      "lrc"[static_cast<int>(item->Alignment)] + "\t" + text + "\n");
        }
    }
};

int Usage() {
    std::cerr << "usage: report_layout --from M/D/YYYY --to M/D/YYYY "
                 "(--texts FILE | --cells FILE | --ppm DIR)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::string from, to, mode, target;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--from")
            from = argv[i + 1];
        else if (option == "--to")
            to = argv[i + 1];
        else if (option == "--texts" || option == "--cells" || option == "--ppm") {
            mode = option;
            target = argv[i + 1];
        } else
            return Usage();
    }
    TDateTime fromDate = 0, toDate = 0;
    if (mode.empty() || !TryParseDateLiteral(from, fromDate) || !TryParseDateLiteral(to, toDate))
        return Usage();
    try {
        LoadRegionalSettings();
        CreateIniFile();
        TfrmReportDetail form;
        if (!form.LoadVisits(fromDate, toDate))
            throw std::runtime_error("no visits in the range");
        if (mode == "--texts") {
            TTextsFilter filter(target);
            ExportReport(form.Report, filter);
        } else if (mode == "--cells") {
            TCellsFilter filter(target);
            ExportReport(form.Report, filter);
        } else {
            std::filesystem::create_directories(target);
            const std::unique_ptr<TReportExportFilter> filter =
                MakePixmapFilter((std::filesystem::path(target) / "pages.ppm").string());
            ExportReport(form.Report, *filter);
        }
        FreeIniFile();
    } catch (const std::exception& error) {
        std::cerr << "report_layout: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
