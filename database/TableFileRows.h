#pragma once
#include "database/RowSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TTableFiles;
struct TTranslatedSql;

// The rows of a statement of the local SQL dialect over the table files of one data
// directory, read through a connection of the query's own.
class TTableFileRows : public TRowSource {
public:
    TTableFileRows(const std::filesystem::path& dataDir, const std::string& alias,
                   const std::string& sql, const TParameterValue& parameter);
    ~TTableFileRows() override;
    TTableFileRows(const TTableFileRows&) = delete;
    TTableFileRows& operator=(const TTableFileRows&) = delete;

    bool Fetch() override;
    void Restart() override;
    int FieldCount() const override;
    std::string FieldName(int index) const override;
    std::optional<TFieldKind> FieldKind(int index) const override;
    TCell Value(int index) const override;

private:
    void Bind(const TTranslatedSql& translation, const TParameterValue& parameter);
    [[noreturn]] void Fail(int code) const;

    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStatement = nullptr;
    std::unique_ptr<TTableFiles> FTables;
    std::vector<std::optional<TFieldKind>> FKinds;
};
