#include "ReportDataField.h"

const std::string& TReportDataField::DisplayFormat() const {
    static const std::string none;
    return FDisplayFormat ? FDisplayFormat->Pattern() : none;
}

void TReportDataField::SetDisplayFormat(std::string format) {
    if (format.empty())
        FDisplayFormat.reset();
    else
        FDisplayFormat.emplace(std::move(format));
}

std::string TReportDataField::PrintText(const TPrintContext& context) const {
    if (!context.DataSet)
        return {};
    const TReportDataSet& data = *context.DataSet;
    if (!FDisplayFormat)
        return data.StringAt(FieldIndex(data));
    return FDisplayFormat->Format(data.DateTimeAt(FieldIndex(data)));
}

int TReportDataField::FieldIndex(const TReportDataSet& data) const {
    if (FFoundIn != &data) {
        FFoundIndex = data.FieldIndex(FFieldName);
        FFoundIn = &data;
    }
    return FFoundIndex;
}
