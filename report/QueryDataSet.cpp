/*
 * Forwards each dataset call the report engine makes to the wrapped query, so rows are walked and
 * fields read by index straight from the query's current row.
 */
#include "QueryDataSet.h"

#include "database/Query.h"

void TQueryDataSet::First() {
    FQuery.First();
}

bool TQueryDataSet::Eof() const {
    return FQuery.Eof();
}

void TQueryDataSet::Next() {
    FQuery.Next();
}

int TQueryDataSet::FieldIndex(const std::string& name) const {
    // The index is looked up once by name; the engine then reads the field by that index on every
    // row.
    return FQuery.FieldByName(name).Index();
}

std::string TQueryDataSet::StringAt(int index) const {
    return FQuery.Fields(index).AsString();
}

TDateTime TQueryDataSet::DateTimeAt(int index) const {
    return FQuery.Fields(index).AsDateTime();
}
