#pragma once
#include "database/RowSource.h"
#include "database/ServerConnection.h"

#include <string>
#include <vector>

// The rows of a statement of the local SQL dialect on a database server. The query has a
// connection of its own holding one read-only REPEATABLE READ transaction from opening to
// closing, so every pass over the rows (a report makes several) sees one snapshot: the
// total at the end matches the lines above it while check-ins arrive. The rows come
// through a cursor a batch at a time, so memory stays flat however many there are.
class TServerRows : public TRowSource {
public:
    TServerRows(const TServerAddress& address, const std::string& alias, const std::string& sql,
                const TParameterValue& parameter);

    bool Fetch() override;
    void Restart() override;
    int FieldCount() const override { return static_cast<int>(FNames.size()); }
    std::string FieldName(int index) const override { return FNames[static_cast<size_t>(index)]; }
    std::optional<TFieldKind> FieldKind(int index) const override {
        return FKinds[static_cast<size_t>(index)];
    }
    TCell Value(int index) const override;

private:
    enum class TStorage { Integer, Real, Logical, Text };
    void Declare();

    TServerConnection FConnection;
    std::string FSql;
    std::vector<std::string> FValues; // the statement's parameters as text
    std::vector<std::string> FNames;
    std::vector<std::optional<TFieldKind>> FKinds;
    std::vector<TStorage> FStorage;
    TServerResult FBatch;
    int FRow = 0;
    bool FLastBatch = false;
};
