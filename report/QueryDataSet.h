#pragma once
// A database query as the rows of a report: each pass over the report runs the query
// again from its first row.
#include "database/Query.h"
#include "reportengine/ReportDataSet.h"

class TQueryDataSet final : public TReportDataSet {
public:
    explicit TQueryDataSet(TQuery& query) : FQuery(query) {}

    void First() override;
    bool Eof() const override;
    void Next() override;
    int FieldIndex(const std::string& name) const override;
    std::string StringAt(int index) const override;
    TDateTime DateTimeAt(int index) const override;

private:
    TQuery& FQuery;
};
