#pragma once
#include "BandItem.h"

enum class TSysDataKind {
    PageNumber, // the number of the page being printed
    Date        // today, in the regional short date format
};

// Text followed by a value the engine knows: "Page " + 3, "Printed " + 12/8/2026.
class TReportSysData : public TBandItem {
public:
    TReportSysData(double left, double top, double width, double height, const TFontSpec& font,
                   TSysDataKind kind, std::string text)
        : TBandItem(left, top, width, height, font), Kind(kind), Text(std::move(text)) {}
    TSysDataKind Kind;
    std::string Text;
    std::string PrintText(const TPrintContext& context) const override;
    void DescribeText(const TPrintContext&, TReportTextInfo& info) const override {
        info.Role = TReportTextRole::PageInfo;
    }
};
