#include "ReportDataField.h"

std::string TReportDataField::PrintText(const TPrintContext& context) const {
    if (!context.DataSet)
        return {};
    const TReportDataSet& data = *context.DataSet;
    if (DisplayFormat.empty())
        return data.StringAt(FieldIndex(data));
    return Format().Format(data.DateTimeAt(FieldIndex(data)));
}

const TDateTimeFormat& TReportDataField::Format() const {
    if (!FFormat || FFormat->Pattern() != DisplayFormat)
        FFormat.emplace(DisplayFormat);
    return *FFormat;
}

int TReportDataField::FieldIndex(const TReportDataSet& data) const {
    if (FFoundIn != &data || FFoundName != FieldName) {
        FFoundIndex = data.FieldIndex(FieldName);
        FFoundIn = &data;
        FFoundName = FieldName;
    }
    return FFoundIndex;
}
