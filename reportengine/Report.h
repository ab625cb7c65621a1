#pragma once
// A banded report definition over a data set: the page set-up, the bands with their
// items, and the hooks that run during each pass over the data.
#include "Band.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TPaperSize { Letter, A4, Custom };
enum class TPaperOrientation { Portrait, Landscape };
// How the preview first shows a page.
enum class TPreviewZoom { FitPage, FitWidth, Percent };

struct TPageSetup {
    TPaperSize PaperSize = TPaperSize::Letter;
    // The sheet of a custom paper size, upright, in engine units.
    double CustomWidth = 0;
    double CustomHeight = 0;
    TPaperOrientation Orientation = TPaperOrientation::Portrait;
    // Engine units.
    double LeftMargin = 100;
    double TopMargin = 100;
    double RightMargin = 100;
    double BottomMargin = 100;

    // The sheet as printed, orientation applied, in engine units.
    double PaperWidth() const;
    double PaperHeight() const;
};

class TReport {
public:
    TReport() = default;
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Names the preview window and the print job.
    std::string Title;
    TPageSetup Page;
    // The base font: every item starts with it, and exports receive it.
    TFontSpec Font;
    TPreviewZoom PreviewZoom = TPreviewZoom::FitPage;
    int Zoom = 100; // percent, when PreviewZoom is Percent
    // Whether the first page has the page header and the column headings too.
    bool FirstPageHeader = true;
    // Whether a data set without rows still gives a page (header and summary); when not,
    // an empty data set produces no page at all.
    bool PrintIfEmpty = true;
    TReportDataSet* DataSet = nullptr; // not owned; nullptr prints no detail
    // Runs at the start of every pass over the data (each preview, printing or export), so
    // whatever the report counts starts again from nothing.
    std::function<void()> BeforePrint;

    // One band of each kind; adding a second of the same kind is a programming error.
    TBand& AddBand(TBandKind kind, double height);
    TBand* Band(TBandKind kind) const;
    const std::vector<std::unique_ptr<TBand>>& Bands() const { return FBands; }
    // Bands span the page between the left and right margins.
    double BandWidth() const;

private:
    std::vector<std::unique_ptr<TBand>> FBands;
};
