#pragma once
#include "BandItem.h"

#include <optional>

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
    void BeginPass() override { FFoundIn = nullptr; }

private:
    // The field's position, found by name on the first row of a pass and kept for the
    // rows after it: a report reads the same fields on every row, and finding one by its
    // name costs more than reading it. Found again when the name or the data set changes.
    int FieldIndex(const TReportDataSet& data) const;
    mutable const TReportDataSet* FFoundIn = nullptr;
    mutable std::string FFoundName;
    mutable int FFoundIndex = -1;
    // DisplayFormat as last read, kept so that it is not read again for every row.
    const TDateTimeFormat& Format() const;
    mutable std::optional<TDateTimeFormat> FFormat;
};
