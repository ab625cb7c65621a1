#pragma once
#include "BandItem.h"

// A field of the current row. Without a display format the field prints as the data set
// writes it; with one it is read as a date and time and formatted with FormatDateTime
// ("mm/dd/yyyy", "hh:mm:ss"; "/" and ":" write the regional separators).
class TReportDataField : public TBandItem {
public:
    TReportDataField(double left, double top, double width, double height, const TFontSpec& font,
                     std::string fieldName)
        : TBandItem(left, top, width, height, font), FieldName(std::move(fieldName)) {}
    std::string FieldName;
    std::string DisplayFormat;
    std::string PrintText(const TPrintContext& context) const override;
};
