#include "ReportDataField.h"

std::string TReportDataField::PrintText(const TPrintContext& context) const {
    if (!context.DataSet)
        return {};
    if (DisplayFormat.empty())
        return context.DataSet->FieldAsString(FieldName);
    return FormatDateTime(DisplayFormat, context.DataSet->FieldAsDateTime(FieldName));
}
