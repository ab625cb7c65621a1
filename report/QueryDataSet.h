#pragma once
// A database query as the rows of a report: each pass over the report runs the query
// again from its first row.
#include "database/Query.h"
#include "reportengine/ReportDataSet.h"

#include <utility>
#include <vector>

class TQueryDataSet final : public TReportDataSet {
public:
    explicit TQueryDataSet(TQuery& query) : FQuery(query) {}

    void First() override;
    bool Eof() const override;
    void Next() override;
    std::string FieldAsString(const std::string& name) const override;
    TDateTime FieldAsDateTime(const std::string& name) const override;

private:
    // The query's field of that name; the fields found in this pass are remembered, as a
    // report asks for the same few names on every row.
    TField Field(const std::string& name) const;

    TQuery& FQuery;
    mutable std::vector<std::pair<std::string, int>> FFieldIndexes;
};
