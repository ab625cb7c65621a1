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

std::string TQueryDataSet::FieldAsString(const std::string& name) const {
    return FQuery.FieldByName(name).AsString();
}

TDateTime TQueryDataSet::FieldAsDateTime(const std::string& name) const {
    return FQuery.FieldByName(name).AsDateTime();
}
