#pragma once
// A throw-away club for tests: a data directory of SQLite table files written directly
// with SQLite, and an engine configuration of its own (TARVELLO_ENGINE_CFG) in which the
// alias points at the data directory.
#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

class TClubFixture {
public:
    explicit TClubFixture(const std::string& alias = "diDerAvIvoz");
    ~TClubFixture();

    const std::filesystem::path& DataDir() const { return FDataDir; }
    std::filesystem::path ConfigFile() const { return FDir / "engine.cfg"; }
    const std::string& Alias() const { return FAlias; }
    std::filesystem::path TableFile(const std::string& table) const {
        return FDataDir / (table + ".db");
    }

    // Runs native SQLite statements on a table's file, creating the file when needed.
    void Exec(const std::string& table, const std::vector<std::string>& statements) const;
    void Exec(const std::string& table, const std::string& statement) const {
        Exec(table, std::vector<std::string>{statement});
    }

private:
    TTempDir FDir;
    std::filesystem::path FDataDir;
    std::string FAlias;
    std::string FPreviousConfig;
    bool FHadPreviousConfig = false;
};

// The small ckusage and lead tables of the database tests.
void CreateVisitTables(const TClubFixture& club);
