/*
 * Lays a report out onto pages in a single pass. TPass walks the data set, printing a detail band
 * per row and the summary once, starts a new page when a band would run past the bottom margin,
 * and sends each filled page to the sink. Each band becomes fill and frame graphics, plus one text
 * per line of each item. Fonts are interned in the pass's own table, so texts point at shared
 * fonts that live as long as the pass; line heights are measured once per font.
 */
#include "ReportGenerator.h"

#include "ReportError.h"
#include "ReportFontTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A kind without a case here gives Unknown; an item's own role still overrides the band's.
TReportTextRole RoleOf(TBandKind kind) {
    switch (kind) {
    case TBandKind::PageHeader:
        return TReportTextRole::PageHeader;
    case TBandKind::Detail:
        return TReportTextRole::Detail;
    case TBandKind::Summary:
        return TReportTextRole::Summary;
    }
    return TReportTextRole::Unknown;
}

// Band heights come from pixel conversions; a band that fits exactly must not be pushed
// to the next page by rounding.
constexpr double FitTolerance = 1e-6;

class TPass {
public:
    TPass(TReport& report, TReportPageSink& sink, TReportProgress* progress)
        : FReport(report), FSink(sink), FProgress(progress) {}
    void Run();

private:
    TReportDocumentInfo DocumentInfo() const;
    void StartPage();
    void FinishPage();
    void PrintBand(const TBand* band);
    static bool WantsPrinting(const TBand& band);
    void PlaceBand(const TBand& band);
    void PlaceItem(const TBandItem& item, double bandLeft, double bandTop, TReportTextRole role);
    double LineHeight(const TFontSpec* font);
    double PageBottom() const { return FReport.Page.PaperHeight() - FReport.Page.BottomMargin; }

    TReport& FReport;
    TReportPageSink& FSink;
    TReportProgress* FProgress;
    TReportFontTable FFonts;
    std::vector<std::pair<const TFontSpec*, double>> FLineHeights;
    TReportPage FPage;
    int FPageNumber = 0;
    double FY = 0;
    bool FPageHasBody = false;
    int FRows = 0;
};

void TPass::Run() {
    if (FReport.BeforePrint)
        FReport.BeforePrint();
    const TPageSetup& page = FReport.Page;
    // Checked before BeginDocument, so a page setup with no usable area fails before the sink
    // receives anything.
    if (FReport.BandWidth() <= 0 || PageBottom() - page.TopMargin <= 0)
        throw EReportError("The page margins leave no room for the report.");
    TReportDataSet* data = FReport.DataSet;
    if (data)
        data->First();
    // Every pass tells each item that a pass begins, so anything the items keep starts over with
    // every Produce.
    for (const auto& band : FReport.Bands())
        for (const auto& item : band->Items())
            item->BeginPass();
    // Decided after First(): with no rows and PrintIfEmpty off, the sink gets a document with no
    // pages.
    const bool empty = !data || data->Eof();
    FSink.BeginDocument(DocumentInfo());
    if (!empty || FReport.PrintIfEmpty) {
        StartPage();
        const TBand* detail = FReport.Band(TBandKind::Detail);
        for (; data && !data->Eof(); data->Next()) {
            PrintBand(detail);
            ++FRows;
        }
        // The summary follows the last row, on the same page if it fits; an empty report printed
        // anyway gets the header and summary on one page.
        PrintBand(FReport.Band(TBandKind::Summary));
        FinishPage();
    }
    FSink.EndDocument();
}

TReportDocumentInfo TPass::DocumentInfo() const {
    TReportDocumentInfo info;
    info.Title = FReport.Title;
    // Rounded to the nearest whole unit; for example, 2099.5 gives 2100.
    info.PaperWidth = static_cast<int>(std::lround(FReport.Page.PaperWidth()));
    info.PaperHeight = static_cast<int>(std::lround(FReport.Page.PaperHeight()));
    info.Font = FReport.Font;
    return info;
}

void TPass::StartPage() {
    FPage.Clear();
    FPage.Number = ++FPageNumber;
    FY = FReport.Page.TopMargin;
    FPageHasBody = false;
    // The header is skipped only on page 1 when FirstPageHeader is off; either way the page starts
    // with no body.
    if (FPageNumber == 1 && !FReport.FirstPageHeader)
        return;
    const TBand* header = FReport.Band(TBandKind::PageHeader);
    if (header && WantsPrinting(*header)) {
        PlaceBand(*header);
        FY += header->Height;
    }
}

void TPass::FinishPage() {
    FSink.AddPage(FPage);
    if (FProgress)
        FProgress->Progress(FPageNumber, FRows,
                            FReport.DataSet ? FReport.DataSet->RecordCount() : 0);
}

bool TPass::WantsPrinting(const TBand& band) {
    bool print = true;
    if (band.BeforePrint)
        band.BeforePrint(print);
    return print;
}

void TPass::PrintBand(const TBand* band) {
    if (!band || !WantsPrinting(*band))
        return;
    // A new page is started only when this page already holds a body band, so a band taller than
    // an empty page still prints and overflows it. For example, with bottom 2870 and FY 2800, an
    // 80-unit band gives 2880 > 2870 and moves on, while a 70-unit band fits exactly.
    if (FPageHasBody && FY + band->Height > PageBottom() + FitTolerance) {
        // The page is sent before StartPage clears FPage for the next one.
        FinishPage();
        StartPage();
    }
    PlaceBand(*band);
    FY += band->Height;
    FPageHasBody = true;
}

void TPass::PlaceBand(const TBand& band) {
    const double left = FReport.Page.LeftMargin;
    const double top = FY;
    const double width = FReport.BandWidth();
    // A white band gets no fill; any other colour becomes a rectangle placed before the frame
    // rules.
    if (band.Color != clWhite)
        FPage.Graphics.push_back({left, top, width, band.Height, band.Color});
    const TReportTextRole role = RoleOf(band.Kind());
    for (const auto& item : band.Items())
        PlaceItem(*item, left, top, role);
    const TBandFrame& frame = band.Frame;
    const double rule = frame.Width;
    if (frame.DrawTop)
        FPage.Graphics.push_back({left, top, width, rule, frame.Color});
    if (frame.DrawBottom)
        FPage.Graphics.push_back({left, top + band.Height - rule, width, rule, frame.Color});
    if (frame.DrawLeft)
        FPage.Graphics.push_back({left, top, rule, band.Height, frame.Color});
    if (frame.DrawRight)
        FPage.Graphics.push_back({left + width - rule, top, rule, band.Height, frame.Color});
}

void TPass::PlaceItem(const TBandItem& item, double bandLeft, double bandTop,
                      TReportTextRole role) {
    const TPrintContext context{FPageNumber, FReport.DataSet};
    std::string text = item.PrintText(context);
    TReportTextInfo info;
    // An item's own role wins over the band's.
    info.Role = item.Role != TReportTextRole::Unknown ? item.Role : role;
    item.DescribeText(context, info);
    const TFontSpec* font = FFonts.Intern(item.Font);
    // Each line is made in place on the page; its text is filled in by the caller.
    auto addLine = [&](int index) -> std::string& {
        TReportText& line = FPage.Texts.emplace_back();
        line.X = bandLeft + item.AnchorX();
        line.Y = bandTop + item.Top;
        if (index > 0)
            line.Y += index * LineHeight(font);
        line.Font = font;
        line.Background = item.Color;
        line.Alignment = item.Alignment;
        // A BoxWidth of 0 marks an auto-sized item.
        line.BoxWidth = item.AutoSize ? 0 : item.Width;
        line.Info = info;
        return line.Text;
    };
    // CR LF, LF and CR each end a line.
    std::string_view rest = text;
    for (int index = 0;; ++index) {
        const auto lineEnd =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\r' || c == '\n'; });
        const size_t end = lineEnd == rest.end() ? std::string_view::npos
                                                 : static_cast<size_t>(lineEnd - rest.begin());
        if (end == std::string_view::npos) {
            // The last line, mostly the only one: a text of one line is moved, not copied.
            std::string& last = addLine(index);
            // Moving the text is safe only here: rest views it, but the loop ends right after.
            if (index == 0)
                last = std::move(text);
            else
                last.assign(rest);
            break;
        }
        addLine(index).assign(rest.substr(0, end));
        // A CR followed by LF is one break. For example, "A\r\nB" gives "A" and "B", while
        // "A\n\rB" gives "A", "" and "B"; a trailing break adds an empty last line.
        const size_t next = rest.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        rest.remove_prefix(next);
    }
}

double TPass::LineHeight(const TFontSpec* font) {
    for (const auto& [known, height] : FLineHeights)
        if (known == font)
            return height;
    // The height of an empty string in the font, converted to engine units. The cache is keyed by
    // pointer, which works because interning gives equal fonts one address.
    const double height = PixelsToUnits(TextMeasurer().Measure(*font, "").Height);
    FLineHeights.emplace_back(font, height);
    return height;
}

} // namespace

void TReportGenerator::Produce(TReportPageSink& sink, TReportProgress* progress) {
    // A fresh TPass per call, so the fonts, page count and row count start from nothing on every
    // Produce.
    TPass(FReport, sink, progress).Run();
}
