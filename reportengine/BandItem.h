#pragma once
// What a band prints: texts placed in a box relative to the band's top-left corner.
#include "ReportDataSet.h"
#include "ReportExportFilter.h"
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"

#include <string>

// What an item may look at while its band is printed.
struct TPrintContext {
    int PageNumber = 0;
    const TReportDataSet* DataSet = nullptr; // nullptr when the report has none
};

class TBandItem {
public:
    TBandItem(double left, double top, double width, double height, const TFontSpec& font)
        : Left(left), Top(top), Width(width), Height(height), Font(font) {}
    virtual ~TBandItem() = default;
    TBandItem(const TBandItem&) = delete;
    TBandItem& operator=(const TBandItem&) = delete;

    // Engine units from the band's top-left corner.
    double Left;
    double Top;
    double Width;
    double Height;
    // A fixed item cuts its text at its box; an auto-size item grows with its text away
    // from the edge its alignment names (the left edge, the right edge or the centre).
    bool AutoSize = false;
    TTextAlignment Alignment = TTextAlignment::Left;
    TFontSpec Font;
    TColor Color = clWhite; // background; white means none
    // The part of the report the item's text belongs to, where that is not its band's
    // (column headings printed in the page header); Unknown leaves the band's.
    TReportTextRole Role = TReportTextRole::Unknown;

    virtual std::string PrintText(const TPrintContext& context) const = 0;
    // Adds what the item knows of its text beyond the text: its role when that is not
    // its band's, the value a date or time was formatted from.
    virtual void DescribeText(const TPrintContext&, TReportTextInfo&) const {}
    // Runs at the start of every pass over the data, before any band prints: what an item
    // worked out from the data set in an earlier pass may not hold any more.
    virtual void BeginPass() {}
    // The x the text is anchored at, from the band's left edge: the box's left edge,
    // right edge or centre, as the alignment says.
    double AnchorX() const;
};
