#include "ClubFixture.h"

#include "database/Session.h"

#include <cstdlib>
#include <sqlite3.h>
#include <stdexcept>

TClubFixture::TClubFixture(const std::string& alias) : FAlias(alias) {
    if (const char* previous = std::getenv("TARVELLO_ENGINE_CFG")) {
        FHadPreviousConfig = true;
        FPreviousConfig = previous;
    }
    setenv("TARVELLO_ENGINE_CFG", ConfigFile().c_str(), 1);
    FDataDir = FDir / "Data";
    std::filesystem::create_directories(FDataDir);
    Session().Close();
    Session().SetPrivateDir("");
    Session().SetLockWait(std::chrono::milliseconds(5000));
    Session().AddStandardAlias(alias, FDataDir.string());
}

TClubFixture::~TClubFixture() {
    Session().Close();
    if (FHadPreviousConfig)
        setenv("TARVELLO_ENGINE_CFG", FPreviousConfig.c_str(), 1);
    else
        unsetenv("TARVELLO_ENGINE_CFG");
}

void TClubFixture::Exec(const std::string& table,
                        const std::vector<std::string>& statements) const {
    sqlite3* db = nullptr;
    if (sqlite3_open(TableFile(table).c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + TableFile(table).string());
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr); // a test's files need not survive a crash
    for (const std::string& statement : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(statement + ": " + message);
        }
    }
    sqlite3_close(db);
}

void CreateVisitTables(const TClubFixture& club) {
    club.Exec("lead", {"CREATE TABLE lead (leadno INTEGER PRIMARY KEY, memberno VARCHAR(20), "
                       "firstname VARCHAR(40), lastname VARCHAR(40), blue VARCHAR(20), "
                       "fitnessenrolled BOOLEAN)",
                       "INSERT INTO lead VALUES (1, '1001', 'Ann', 'O''Neil', 'NV1', 1)",
                       "INSERT INTO lead VALUES (2, '1002', 'Bo', 'Berg', NULL, 0)",
                       "INSERT INTO lead VALUES (3, '1003', 'José', 'Nuñez, Jr.', 'NV3', 1)"});
    // 46023 is 1 January 2026.
    club.Exec("ckusage",
              {"CREATE TABLE ckusage (leadid INTEGER NOT NULL, \"Timestamp\" TIMESTAMP)",
               "INSERT INTO ckusage VALUES (1, 46023.25)",
               "INSERT INTO ckusage VALUES (1, 46024.0)", "INSERT INTO ckusage VALUES (2, 46023.5)",
               "INSERT INTO ckusage VALUES (3, 46025.75)",
               "INSERT INTO ckusage VALUES (9, 46023.5)"});
}
