/*
 * Finds fields by name and reads values from the current row. It throws EReportError for an
 * unknown name, for a read with the cursor past the last row, and for a text value read as a date.
 * A date value read as text is formatted with the current regional short date format.
 */
#include "MemoryDataSet.h"

#include "platform/RegionalSettings.h"
#include "reportengine/ReportError.h"

#include <algorithm>

int TMemoryDataSet::FieldIndex(const std::string& name) const {
    const auto field = std::find(FFieldNames.begin(), FFieldNames.end(), name);
    if (field == FFieldNames.end())
        throw EReportError("Field '" + name + "' not found.");
    return static_cast<int>(field - FFieldNames.begin());
}

const TMemoryDataSet::TValue& TMemoryDataSet::Value(int index) const {
    if (Eof())
        throw EReportError("No current row.");
    // at() throws std::out_of_range for an index beyond this row's values.
    return FRows[FRow].at(static_cast<size_t>(index));
}

std::string TMemoryDataSet::StringAt(int index) const {
    const TValue& value = Value(index);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return FormatDateTime(Regional().ShortDateFormat, std::get<TDateTime>(value));
}

TDateTime TMemoryDataSet::DateTimeAt(int index) const {
    const TValue& value = Value(index);
    if (const auto* date = std::get_if<TDateTime>(&value))
        return *date;
    throw EReportError("Field '" + FFieldNames.at(static_cast<size_t>(index)) + "' is not a date.");
}
