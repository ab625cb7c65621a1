#pragma once
// A throw-away club for tests: a data directory and an engine configuration of its own
// (TARVELLO_ENGINE_CFG) in which the alias points at the data directory. The tables are
// SQLite table files written directly with SQLite or, for a server club, a fresh
// database on the private PostgreSQL server the test command starts.
#include "database/ServerConnection.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TClubBackend { TableFiles, Server };

// For the names of tests run on each backend.
std::string BackendName(TClubBackend backend);

// The private test server, when the test command started one.
std::optional<TServerAddress> TestServer();
inline constexpr const char* NoTestServer =
    "no PostgreSQL test server; run the tests through scripts/test, which starts one, or "
    "start one with scripts/pg-test-server and export the variables it prints";

// Data tests run on both backends skip the server's run where there is none.
#define SKIP_UNLESS_BACKEND_RUNS(backend)                                                          \
    if ((backend) == TClubBackend::Server && !TestServer())                                        \
    GTEST_SKIP() << NoTestServer

// A fresh database on the test server, dropped again at the end.
class TTestDatabase {
public:
    TTestDatabase();
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const TServerAddress& Address() const { return FAddress; }
    std::string ConnInfo() const;
    // Runs native PostgreSQL statements, one transaction each.
    void Exec(const std::vector<std::string>& statements) const;
    // The first value of a query's first row.
    std::string QueryValue(const std::string& sql) const;

private:
    TServerAddress FAddress;
};

class TClubFixture {
public:
    explicit TClubFixture(const std::string& alias = "diDerAvIvoz",
                          TClubBackend backend = TClubBackend::TableFiles);
    ~TClubFixture();

    TClubBackend Backend() const {
        return FServer ? TClubBackend::Server : TClubBackend::TableFiles;
    }
    // The server's database of a server club.
    const TTestDatabase& Server() const { return *FServer; }

    const std::filesystem::path& DataDir() const { return FDataDir; }
    std::filesystem::path ConfigFile() const { return FDir / "engine.cfg"; }
    const std::string& Alias() const { return FAlias; }
    std::filesystem::path TableFile(const std::string& table) const {
        return FDataDir / (table + ".db");
    }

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
    std::unique_ptr<TTestDatabase> FServer;
    std::filesystem::path FDataDir;
    std::string FAlias;
    std::string FPreviousConfig;
    bool FHadPreviousConfig = false;
};

// The small ckusage and lead tables of the database tests.
void CreateVisitTables(const TClubFixture& club);
