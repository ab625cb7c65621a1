#pragma once
#include "BandItem.h"

// A fixed text; hooks may change Caption between bands (a running total, a title).
class TReportLabel : public TBandItem {
public:
    TReportLabel(double left, double top, double width, double height, const TFontSpec& font,
                 std::string caption)
        : TBandItem(left, top, width, height, font), Caption(std::move(caption)) {}
    std::string Caption;
    std::string PrintText(const TPrintContext&) const override { return Caption; }
};
