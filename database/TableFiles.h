#pragma once
#include "database/SqlTranslator.h"

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

// The table files of one data directory: one SQLite file per table, named after the
// table with ".db" in any letter case, attached read-only to a query's connection as the
// query names them.
class TTableFiles : public TTableCatalog {
public:
    TTableFiles(sqlite3* db, std::filesystem::path dataDir, std::string alias);

    TTableSchema Table(const std::string& name) override;

    // Raises the EDatabaseError for an SQLite failure while a query that reads the
    // attached tables runs, naming the table it concerns where that can be found out.
    [[noreturn]] void RaiseQueryError(int code) const;

private:
    struct TAttached {
        std::string Schema; // the name it is attached under
        std::filesystem::path File;
        TTableSchema Table;
    };

    // The attached table another program holds locked, or null.
    const TAttached* LockedTable() const;
    // The attached table whose file fails a quick check, or null.
    const TAttached* DamagedTable() const;
    std::string TableNames() const;

    sqlite3* FDb;
    std::filesystem::path FDataDir;
    std::string FAlias;
    std::vector<TAttached> FTables;
};

// The EDatabaseError for an SQLite failure on one table file.
[[noreturn]] void RaiseTableFileError(int code, const std::string& engineMessage,
                                      const std::string& table, const std::filesystem::path& file);
