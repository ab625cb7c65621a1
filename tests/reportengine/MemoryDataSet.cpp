#include "MemoryDataSet.h"

#include "platform/RegionalSettings.h"
#include "reportengine/ReportError.h"

#include <algorithm>

const TMemoryDataSet::TValue& TMemoryDataSet::Value(const std::string& name) const {
    const auto field = std::find(FFieldNames.begin(), FFieldNames.end(), name);
    if (field == FFieldNames.end())
        throw EReportError("Field '" + name + "' not found.");
    if (Eof())
        throw EReportError("No current row.");
    return FRows[FRow][static_cast<size_t>(field - FFieldNames.begin())];
}

std::string TMemoryDataSet::FieldAsString(const std::string& name) const {
    const TValue& value = Value(name);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return FormatDateTime(Regional().ShortDateFormat, std::get<TDateTime>(value));
}

TDateTime TMemoryDataSet::FieldAsDateTime(const std::string& name) const {
    const TValue& value = Value(name);
    if (const auto* date = std::get_if<TDateTime>(&value))
        return *date;
    throw EReportError("Field '" + name + "' is not a date.");
}
