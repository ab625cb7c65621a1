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
        : TBandItem(left, top, width, height, font), FFieldName(std::move(fieldName)) {}
    const std::string& FieldName() const { return FFieldName; }
    const std::string& DisplayFormat() const;
    void SetDisplayFormat(std::string format);
    std::string PrintText(const TPrintContext& context) const override;
    // A field with a display format shows a date, a time or both, from its whole value.
    void DescribeText(const TPrintContext& context, TReportTextInfo& info) const override;
    void BeginPass() override { FFoundIn = nullptr; }

private:
    // The field's position, found by name on the first row of a pass and kept for the
    // rows after it: a report reads the same fields on every row, and finding one by its
    // name costs more than reading it.
    int FieldIndex(const TReportDataSet& data) const;

    std::string FFieldName;
    std::optional<TDateTimeFormat> FDisplayFormat; // none: printed as the data set writes it
    mutable const TReportDataSet* FFoundIn = nullptr;
    mutable int FFoundIndex = -1;
};
