/*
 * Keeps rows of text or date values in memory behind the report data-set interface. First rewinds
 * a cursor and Next advances it, and Eof is true once the cursor is past the last row, at once
 * when there are no rows. Rows are not checked against the field names.
 */
#pragma once
#include "reportengine/ReportDataSet.h"

#include <string>
#include <variant>
#include <vector>

// Rows held in memory, for tests: each value is a text or a date and time.
class TMemoryDataSet : public TReportDataSet {
public:
    using TValue = std::variant<std::string, TDateTime>;
    explicit TMemoryDataSet(std::vector<std::string> fieldNames)
        : FFieldNames(std::move(fieldNames)) {}
    void AddRow(std::vector<TValue> values) { FRows.push_back(std::move(values)); }

    void First() override { FRow = 0; }
    bool Eof() const override { return FRow >= FRows.size(); }
    void Next() override { ++FRow; }
    int FieldIndex(const std::string& name) const override;
    std::string StringAt(int index) const override;
    TDateTime DateTimeAt(int index) const override;
    int RecordCount() const override { return static_cast<int>(FRows.size()); }

private:
    const TValue& Value(int index) const;
    std::vector<std::string> FFieldNames;
    std::vector<std::vector<TValue>> FRows;
    size_t FRow = 0;
};
