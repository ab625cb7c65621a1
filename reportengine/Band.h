#pragma once
// A horizontal strip of a report page, as wide as the page between its margins: the page
// header at the top of each page, the detail once per row, the summary after the last row.
#include "ReportDataField.h"
#include "ReportLabel.h"
#include "ReportSysData.h"
#include "ReportUnits.h"

#include <functional>
#include <memory>
#include <vector>

enum class TBandKind { PageHeader, Detail, Summary };

// Lines along the band's edges, drawn inside the band.
struct TBandFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    double Width = PixelsToUnits(1); // engine units
    TColor Color = clBlack;
};

class TBand {
public:
    // New items take itemFont, which must outlive the band (the report's base font).
    TBand(TBandKind kind, double height, const TFontSpec& itemFont)
        : Height(height), FKind(kind), FItemFont(itemFont) {}
    TBand(const TBand&) = delete;
    TBand& operator=(const TBand&) = delete;

    TBandKind Kind() const { return FKind; }
    double Height; // engine units
    TColor Color = clWhite;
    TBandFrame Frame;
    // Runs every time the band is about to be printed; clearing printBand skips it.
    std::function<void(bool& printBand)> BeforePrint;

    // Items print in the order they were added; the references stay valid as long as
    // the band lives, so hooks may keep them.
    TReportLabel& AddLabel(double left, double top, double width, double height,
                           std::string caption);
    TReportDataField& AddDataField(double left, double top, double width, double height,
                                   std::string fieldName);
    TReportSysData& AddSysData(double left, double top, double width, double height,
                               TSysDataKind kind, std::string text);
    const std::vector<std::unique_ptr<TBandItem>>& Items() const { return FItems; }

private:
    template <typename TItem, typename... TArgs>
    TItem& Add(double left, double top, double width, double height, TArgs&&... args);

    TBandKind FKind;
    const TFontSpec& FItemFont;
    std::vector<std::unique_ptr<TBandItem>> FItems;
};
