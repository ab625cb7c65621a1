/*
 * Prints a field of the current row, either as text or through a date-time format, and remembers
 * the field's position for each data set.
 */
#include "ReportDataField.h"

const std::string& TReportDataField::DisplayFormat() const {
    // The static empty string gives callers a reference that outlives the call when there is no
    // format.
    static const std::string none;
    return FDisplayFormat ? FDisplayFormat->Pattern() : none;
}

void TReportDataField::SetDisplayFormat(std::string format) {
    // An empty pattern means no format, so the field prints as the data set writes it.
    if (format.empty())
        FDisplayFormat.reset();
    else
        FDisplayFormat.emplace(std::move(format));
}

std::string TReportDataField::PrintText(const TPrintContext& context) const {
    // Without a data set there is no row to read, so the item prints nothing.
    if (!context.DataSet)
        return {};
    const TReportDataSet& data = *context.DataSet;
    if (!FDisplayFormat)
        return data.StringAt(FieldIndex(data));
    return FDisplayFormat->Format(data.DateTimeAt(FieldIndex(data)));
}

int TReportDataField::FieldIndex(const TReportDataSet& data) const {
    // The cached index is reused while the same data set is passed; BeginPass clears FFoundIn, so
    // a new pass looks the name up again.
    if (FFoundIn != &data) {
        FFoundIndex = data.FieldIndex(FFieldName);
        FFoundIn = &data;
    }
    return FFoundIndex;
}

void TReportDataField::DescribeText(const TPrintContext& context, TReportTextInfo& info) const {
    if (!FDisplayFormat || !context.DataSet)
        return;
    const bool date = FDisplayFormat->NeedsDate();
    const bool time = FDisplayFormat->NeedsTime();
    if (!date && !time)
        return;
    // A format of "hh:mm" needs only the time and gives Time; "mm/dd/yyyy hh:mm" gives DateTime.
    info.ValueKind = !time   ? TReportValueKind::Date
                     : !date ? TReportValueKind::Time
                             : TReportValueKind::DateTime;
    info.Value = context.DataSet->DateTimeAt(FieldIndex(*context.DataSet));
}
