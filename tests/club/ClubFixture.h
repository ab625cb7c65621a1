#pragma once
// A throw-away club for tests: a directory holding the engine configuration of its own
// (TARVELLO_ENGINE_CFG), in which the alias points at the Data directory beside it, and
// room for the club's Config directory. The tables are SQLite table files written
// directly with SQLite or, for a server club, a fresh database on the private PostgreSQL
// server the test command starts. Every test that needs a club on disk builds it here.
#include "club/ClubTables.h"
#include "tests/club/TestServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TClubFixture {
public:
    explicit TClubFixture(const std::string& alias = ClubTables::AliasName,
                          TClubBackend backend = TClubBackend::TableFiles);
    ~TClubFixture();
    TClubFixture(const TClubFixture&) = delete;
    TClubFixture& operator=(const TClubFixture&) = delete;

    TClubBackend Backend() const {
        return FServer ? TClubBackend::Server : TClubBackend::TableFiles;
    }
    // The server's database of a server club.
    const TTestDatabase& Server() const { return *FServer; }

    const std::filesystem::path& Root() const { return FDir.Path(); }
    std::filesystem::path DataDir() const { return Root() / "Data"; }
    std::filesystem::path ConfigFile() const { return Root() / "engine.cfg"; }
    // Where the club keeps DAD.INI; made only by the tests that want it.
    std::filesystem::path ConfigDir() const { return Root() / "Config"; }
    const std::string& Alias() const { return FAlias; }
    std::filesystem::path TableFile(const std::string& table) const {
        return DataDir() / (table + ".db");
    }

    // Points the alias somewhere other than the Data directory.
    void SetAliasPath(const std::string& path) const;
    // Points the engine at a configuration without any alias.
    void ForgetAlias() const;

    // Creates the two tables the report reads, ckusage and lead, empty, with the tool's
    // own definitions for the club's backend.
    void CreateTables() const;
    // Runs native statements on a table's file, creating the file when needed, or for a
    // server club on the server.
    void Exec(const std::string& table, const std::vector<std::string>& statements) const;
    void Exec(const std::string& table, const std::string& statement) const {
        Exec(table, std::vector<std::string>{statement});
    }
    // Takes a table away: its file, or the table on the server.
    void DropTable(const std::string& table) const;

private:
    TTempDir FDir;
    TScopedEnv FEngineConfig;
    std::unique_ptr<TTestDatabase> FServer;
    std::string FAlias;
};

// Runs native SQLite statements on a table file, creating it when needed.
void ExecTableFile(const std::filesystem::path& file, const std::vector<std::string>& statements);

// The club's tables holding three members, two of them enrolled, and five check-ins in
// the first days of 2026, one of them by a member who is not in lead.
void CreateVisitTables(const TClubFixture& club);
