#include "QueryDataSet.h"

#include "database/Query.h"

void TQueryDataSet::First() {
    // A pass may follow a query opened anew, with other fields.
    FFieldIndexes.clear();
    FQuery.First();
}

TField TQueryDataSet::Field(const std::string& name) const {
    for (const auto& [known, index] : FFieldIndexes)
        if (known == name)
            return FQuery.Fields(index);
    const TField field = FQuery.FieldByName(name);
    FFieldIndexes.emplace_back(name, field.Index());
    return field;
}

bool TQueryDataSet::Eof() const {
    return FQuery.Eof();
}

void TQueryDataSet::Next() {
    FQuery.Next();
}

std::string TQueryDataSet::FieldAsString(const std::string& name) const {
    return Field(name).AsString();
}

TDateTime TQueryDataSet::FieldAsDateTime(const std::string& name) const {
    return Field(name).AsDateTime();
}
