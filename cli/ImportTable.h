#pragma once
#include "cli/ClubRows.h"
#include "database/ServerConnection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Where a club's tables are: the table files of a data directory or, when Server is set,
// a database server.
struct TClubTables {
    TClubTables(std::filesystem::path dataDir, std::optional<TServerAddress> server = {})
        : DataDir(std::move(dataDir)), Server(std::move(server)) {}
    std::filesystem::path DataDir;
    std::optional<TServerAddress> Server;
};

// The club table an import writes to, all its changes in one transaction: Commit keeps
// them, destruction without Commit leaves the table as it was. Rows are written in the
// order of the table's columns; a member (lead) whose leadno is there already is
// replaced, a check-in (ckusage) that is there already is skipped (Write returns false).
class TImportTable : public TRowWriter {
public:
    // Whether the table holds a row with that key (leadno).
    virtual bool HasKey(std::int64_t key) = 0;
    virtual void Commit() = 0;
    // Where the rows went, for the command's report: a file, or a table on a server.
    virtual std::string Describe() const = 0;
};

std::unique_ptr<TImportTable> OpenImportTable(const TClubTables& club, const std::string& table);
