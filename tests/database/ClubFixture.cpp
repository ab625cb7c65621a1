/*
 * Builds throw-away clubs for tests. Each fixture gets a temporary directory with its own engine
 * configuration file and points the configuration variable at that file for as long as it lives.
 * It then registers the alias in the shared Session, either against a data directory of SQLite
 * table files or against a fresh database on the PostgreSQL test server. TTestDatabase creates a
 * uniquely named database over an admin connection and drops it again on destruction, and a server
 * fixture owns one. Exec and DropTable go to whichever backend the fixture holds, and
 * CreateVisitTables seeds the same rows into either backend.
 */
#include "ClubFixture.h"

#include "database/Session.h"

#include <atomic>
#include <cstdlib>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

std::string BackendName(TClubBackend backend) {
    // Every value other than Server maps to "TableFiles". The result becomes a test-name suffix,
    // so it must stay a plain identifier.
    return backend == TClubBackend::Server ? "Server" : "TableFiles";
}

std::optional<TServerAddress> TestServer() {
    const char* host = std::getenv("VITALSTEP_TEST_PGHOST");
    // An unset host and an empty host both mean there is no server, and callers then skip or
    // throw.
    if (!host || !*host)
        return std::nullopt;
    const char* port = std::getenv("VITALSTEP_TEST_PGPORT");
    const char* user = std::getenv("VITALSTEP_TEST_PGUSER");
    // A missing port becomes empty text. A missing or empty user falls back to "postgres". The
    // database is always the maintenance database, so the result serves as an admin address.
    return TServerAddress{host, port ? port : "", "postgres", user && *user ? user : "postgres"};
}

TTestDatabase::TTestDatabase() {
    // The counter is static and atomic, and the process id keeps parallel test processes apart.
    // For example, the third database made by process 4321 ends in "_4321_3".
    static std::atomic<int> counter{0};
    const std::optional<TServerAddress> server = TestServer();
    if (!server)
        throw std::runtime_error(NoTestServer);
    FAddress = *server;
    FAddress.Database =
        "vitalstep_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    // Connects to the maintenance database, because PostgreSQL cannot drop a database over a
    // connection to that same database.
    const TServerConnection admin(*server);
    // Clears away a leftover of the same name, such as one from a run that died before its
    // destructor ran.
    admin.Exec("DROP DATABASE IF EXISTS " + FAddress.Database);
    // template0 with an explicit UTF8 encoding gives an empty database, so it needs nothing from
    // template1 and can hold the non-ASCII names that CreateVisitTables inserts.
    admin.Exec("CREATE DATABASE " + FAddress.Database + " TEMPLATE template0 ENCODING 'UTF8'");
}

TTestDatabase::~TTestDatabase() {
    // A destructor must not throw, so every failure here is swallowed.
    try {
        TServerAddress admin = FAddress;
        admin.Database = "postgres";
        // FORCE ends sessions still connected to the database, such as the Session's own, which
        // would otherwise make the drop fail.
        TServerConnection(admin).Exec("DROP DATABASE IF EXISTS " + FAddress.Database +
                                      " WITH (FORCE)");
    } catch (const std::exception&) {
        // A server stopped by the test itself takes its databases with it.
    }
}

std::string TTestDatabase::ConnInfo() const {
    return "host=" + FAddress.Host + " port=" + FAddress.Port + " dbname=" + FAddress.Database +
           " user=" + FAddress.User;
}

void TTestDatabase::Exec(const std::vector<std::string>& statements) const {
    // One connection runs all the statements. If a later statement throws, the earlier ones have
    // already been committed.
    const TServerConnection connection(FAddress);
    for (const std::string& statement : statements)
        connection.Exec(statement);
}

std::string TTestDatabase::QueryValue(const std::string& sql) const {
    const TServerResult result = TServerConnection(FAddress).Exec(sql);
    // A query with no rows returns "", which cannot be told apart from an empty first value.
    return result.Rows() > 0 ? result.Value(0, 0) : "";
}

TClubFixture::TClubFixture(const std::string& alias, TClubBackend backend) : FAlias(alias) {
    // The server database is made before the environment changes. If no server exists, the
    // constructor throws and leaves the variable untouched, because no destructor runs for a
    // partly built object.
    if (backend == TClubBackend::Server)
        FServer = std::make_unique<TTestDatabase>();
    // The flag tells an unset variable apart from one set to empty text, so the destructor can
    // restore exactly what it found.
    if (const char* previous = std::getenv("TARVELLO_ENGINE_CFG")) {
        FHadPreviousConfig = true;
        FPreviousConfig = previous;
    }
    setenv("TARVELLO_ENGINE_CFG", ConfigFile().c_str(), 1);
    FDataDir = FDir / "Data";
    std::filesystem::create_directories(FDataDir);
    // Session is shared by every test, so its connections, private directory and lock wait are
    // reset to drop anything an earlier test left behind.
    Session().Close();
    Session().SetPrivateDir("");
    Session().SetLockWait(std::chrono::milliseconds(5000));
    if (FServer)
        Session().AddServerAlias(alias, FDataDir.string(), FServer->Address());
    else
        Session().AddStandardAlias(alias, FDataDir.string());
}

TClubFixture::~TClubFixture() {
    // Closes the session before the members are destroyed, so that the forced database drop and
    // the removal of the temporary directory find nothing still in use.
    Session().Close();
    if (FHadPreviousConfig)
        setenv("TARVELLO_ENGINE_CFG", FPreviousConfig.c_str(), 1);
    else
        unsetenv("TARVELLO_ENGINE_CFG");
}

void TClubFixture::Exec(const std::string& table,
                        const std::vector<std::string>& statements) const {
    // For a server club the table name is ignored, and every statement goes to the one database.
    if (FServer) {
        FServer->Exec(statements);
        return;
    }
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which gives one file per table.
    if (sqlite3_open(TableFile(table).c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + TableFile(table).string());
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr); // a test's files need not survive a crash
    for (const std::string& statement : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite may leave the message null, so "?" keeps the text non-empty.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            // Closes before throwing so the table file is not left open.
            sqlite3_close(db);
            throw std::runtime_error(statement + ": " + message);
        }
    }
    sqlite3_close(db);
}

void TClubFixture::DropTable(const std::string& table) const {
    // On a server the table is dropped. For table files the file is removed, and remove only
    // returns false when the file is already absent.
    if (FServer)
        FServer->Exec({"DROP TABLE " + table});
    else
        std::filesystem::remove(TableFile(table));
}

namespace {

// A day count that the engine reads as a date and time, as the club's own tables have.
const char* const ServerTimestampTypeSql = "CREATE DOMAIN timestamp_days AS double precision";

} // namespace

void CreateVisitTables(const TClubFixture& club) {
    // Both branches build the same columns. The server stores the day count through the domain,
    // and the file backend through a TIMESTAMP-typed column.
    const bool server = club.Backend() == TClubBackend::Server;
    club.Exec("lead",
              {server ? "CREATE TABLE lead (leadno integer PRIMARY KEY, memberno varchar(20), "
                        "firstname varchar(40), lastname varchar(40), blue varchar(20), "
                        "fitnessenrolled boolean)"
                      : "CREATE TABLE lead (leadno INTEGER PRIMARY KEY, memberno VARCHAR(20), "
                        "firstname VARCHAR(40), lastname VARCHAR(40), blue VARCHAR(20), "
                        "fitnessenrolled BOOLEAN)",
               "INSERT INTO lead VALUES (1, '1001', 'Ann', 'O''Neil', 'NV1', TRUE)",
               "INSERT INTO lead VALUES (2, '1002', 'Bo', 'Berg', NULL, FALSE)",
               "INSERT INTO lead VALUES (3, '1003', 'José', 'Nuñez, Jr.', 'NV3', TRUE)"});
    // 46023 is 1 January 2026.
    std::vector<std::string> visits = {
        server ? "CREATE TABLE ckusage (leadid integer NOT NULL, \"Timestamp\" timestamp_days)"
               : "CREATE TABLE ckusage (leadid INTEGER NOT NULL, \"Timestamp\" TIMESTAMP)",
        "INSERT INTO ckusage VALUES (1, 46023.25)",
        "INSERT INTO ckusage VALUES (1, 46024.0)",
        "INSERT INTO ckusage VALUES (2, 46023.5)",
        "INSERT INTO ckusage VALUES (3, 46025.75)",
        "INSERT INTO ckusage VALUES (9, 46023.5)"};
    // The domain has to exist before ckusage refers to it, so it goes first. Lead 9 has no lead
    // row, so a join drops it: five visits, four joined rows.
    if (server)
        visits.insert(visits.begin(), ServerTimestampTypeSql);
    club.Exec("ckusage", visits);
}
