#pragma once
// The common base of the export filters: collects the texts of a page, measures them,
// groups them into rows and hands the rows to the concrete format one band at a time.
#include "filters/ReportItem.h"
#include "platform/ReplacingFile.h"
#include "reportengine/ReportExportFilter.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

class TExportFilter : public TReportExportFilter {
public:
    explicit TExportFilter(const std::string& fileName);
    ~TExportFilter() override;

    void BeginExport(int paperWidth, int paperHeight, const TFontSpec& font) override;
    void ClosePage() override;
    void EndExport() override;
    void OpenPage() override;
    void PlaceGraphic(const TReportGraphic&, double, double) override {}
    void PlaceBandGraphic(const TReportGraphic&, double, double, double) override {}
    void PlaceText(double x, double y, const TFontSpec& font, TColor backgroundColor,
                   TTextAlignment alignment, const std::string& text) override;
    void DescribeText(const TReportTextInfo& info) override { FNextInfo = info; }

    std::int32_t GetBandCount() const { return BandCount; }
    std::int32_t GetPageNumber() const { return PageNumber; }
    std::int32_t GetPaperWidth() const { return PaperWidth; }
    std::int32_t GetPaperHeight() const { return PaperHeight; }

protected:
    virtual void WriteText(std::string_view s);
    virtual void WriteBand(const TReportBand&) {}
    virtual void BeginBand() {}
    virtual void EndBand();
    virtual void BeginPage();
    virtual void EndPage() {}
    // Creates Output for the chosen file, under a temporary name until CloseOutput puts
    // it in place: an export that fails on the way leaves nothing, and an older file of
    // that name stays as it was.
    virtual void OpenOutput();
    virtual void CloseOutput();
    // Whether the format uses the measured size of a text of this alignment (Width,
    // Height and the TextLeft that alignment derives from them). Measuring is the dearest
    // part of taking a text in; a text not measured keeps Width and Height 0 and TextLeft
    // at Left. Asked for every alignment when the export begins.
    virtual bool NeedsMeasures(TTextAlignment) const { return true; }
    void BufferText(std::string_view s);
    // Writes the bytes BufferText collected, in order and as they are, to Output.
    void WriteBody();

    std::int32_t BandCount = 0;
    std::int32_t PageNumber = 0;
    std::int32_t ItemSequence = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t PaperHeight = 0;
    std::unique_ptr<TReplacingFile> Output;
    bool GroupByRows = true;
    // Whether a page goes to WriteBand as one band in the order its texts arrived, not
    // sorted into rows: for formats that paint every text where it lies, later texts over
    // earlier ones, and so need no rows.
    bool ArrivalOrder = false;
    // The latest bytes BufferText collected; once they reach BodyMemoryLimit they move on
    // to a temporary file, so a long export holds no more than that in memory.
    std::string Body;
    std::size_t BodyMemoryLimit = 1 << 20;

private:
    // A page item with the key it is sorted by.
    struct TOrderEntry {
        std::int64_t Key;
        TReportItem* Item;
    };

    void GroupRows();
    void FlushPage();
    void WriteBands();
    void SpillBody();

    struct TCloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, TCloseFile> FBodySpill; // the earlier bytes of the body
    // The current page's items are the first FItemCount; the items of the pages before
    // serve again (with their texts' capacity), as a long report has hundreds of
    // thousands.
    std::vector<TReportItem> FItems;
    std::size_t FItemCount = 0;
    TReportTextInfo FNextInfo; // for the next text placed; a text not described has none
    double FLastY = 0;         // the height of the text placed last, and
    std::int32_t FLastTop = 0; // the same in micrometres
    // NeedsMeasures for every alignment, asked once an export: every text would ask.
    std::array<bool, 3> FMeasuredAlignments{};
    std::vector<TOrderEntry> FOrder; // the page's items being sorted into rows
    TReportBand FPage;               // the page's items in the order they are written
    TReportBand FBand;               // the band being written, kept for its capacity
};

// Width, height and aligned left edge of an item from its font and its whole text as
// one line.
void MeasureItem(TReportItem& item);
