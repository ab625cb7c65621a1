#pragma once
// A database query as the rows of a report: each pass over the report runs the query
// again from its first row.
#include "reportengine/ReportDataSet.h"

class TQuery;

class TQueryDataSet final : public TReportDataSet {
public:
    explicit TQueryDataSet(TQuery& query) : FQuery(query) {}

    void First() override;
    bool Eof() const override;
    void Next() override;
    std::string FieldAsString(const std::string& name) const override;
    TDateTime FieldAsDateTime(const std::string& name) const override;

private:
    TQuery& FQuery;
};
