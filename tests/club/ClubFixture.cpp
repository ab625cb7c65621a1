/*
 * Builds throw-away clubs and fills their tables. The constructor points the engine at the club's
 * own configuration file, creates a fresh server database when one is asked for, makes the Data
 * directory, resets the process-wide Session and registers the alias to match the backend. Every
 * table operation branches on FServer: the SQL goes either to the server database or to a SQLite
 * file per table named after the table. CreateVisitTables puts a small fixed set of members and
 * check-ins on top of the empty tables.
 */
#include "ClubFixture.h"

#include "database/Session.h"

#include <sqlite3.h>
#include <stdexcept>

// FDir is declared before FEngineConfig, so the temporary directory exists before ConfigFile(),
// which is built from Root(), is read here.
TClubFixture::TClubFixture(const std::string& alias, TClubBackend backend)
    : FEngineConfig("TARVELLO_ENGINE_CFG", ConfigFile().string()), FAlias(alias) {
    if (backend == TClubBackend::Server)
        FServer = std::make_unique<TTestDatabase>();
    std::filesystem::create_directories(DataDir());
    // Session is shared by the whole process, so it is closed and reset here to drop anything a
    // previous test left open.
    Session().Close();
    Session().SetPrivateDir("");
    Session().SetLockWait(std::chrono::milliseconds(5000));
    // The alias is registered only after FServer is set, so it becomes a server alias exactly when
    // the club has a server.
    SetAliasPath(DataDir().string());
}

// The session is closed in the body, before the members are destroyed in reverse order: the server
// database is dropped next and the directory removed last.
TClubFixture::~TClubFixture() {
    Session().Close();
    Session().SetPrivateDir("");
}

void TClubFixture::SetAliasPath(const std::string& path) const {
    if (FServer)
        Session().AddServerAlias(FAlias, path, FServer->Address());
    else
        Session().AddStandardAlias(FAlias, path);
}

void TClubFixture::ForgetAlias() const {
    // Overwrites the variable with a path whose file is never written here, so the engine finds no
    // alias.
    setenv("TARVELLO_ENGINE_CFG", (Root() / "no-aliases.cfg").c_str(), 1);
}

void TClubFixture::CreateTables() const {
    // The server's type statements run first so that the CREATE statements below can use them; the
    // table name only chooses the target, and on a server every statement goes to the single
    // database.
    if (FServer)
        Exec("ckusage", ClubTables::ServerTypesSql);
    for (const char* name : {"ckusage", "lead"}) {
        const ClubTables::TTableDefinition& table = ClubTables::Definition(name);
        Exec(name, FServer ? table.ServerCreateSql : table.CreateSql);
    }
}

void TClubFixture::Exec(const std::string& table,
                        const std::vector<std::string>& statements) const {
    // For a server club the table argument is ignored.
    if (FServer)
        FServer->Exec(statements);
    else
        ExecTableFile(TableFile(table), statements);
}

void TClubFixture::DropTable(const std::string& table) const {
    if (FServer)
        FServer->Exec({"DROP TABLE " + table});
    else
        std::filesystem::remove(TableFile(table));
}

void ExecTableFile(const std::filesystem::path& file, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.string());
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr); // a test's files need not survive a crash
    for (const std::string& statement : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite may leave the error text null, hence the "?"; the handle is closed before the
            // throw so a failing statement does not leave the file open.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(statement + ": " + message);
        }
    }
    sqlite3_close(db);
}

// Trace of the data: member 2 is not enrolled and has a NULL in the fifth column; member 9 has a
// check-in but no lead row; 46023.25 is 06:00 on the first day, since a quarter of a day is six
// hours.
void CreateVisitTables(const TClubFixture& club) {
    club.CreateTables();
    club.Exec("lead", {"INSERT INTO lead VALUES (1, '1001', 'Ann', 'O''Neil', 'NV1', TRUE)",
                       "INSERT INTO lead VALUES (2, '1002', 'Bo', 'Berg', NULL, FALSE)",
                       "INSERT INTO lead VALUES (3, '1003', 'José', 'Nuñez, Jr.', 'NV3', TRUE)"});
    // 46023 is 1 January 2026.
    club.Exec("ckusage",
              {"INSERT INTO ckusage VALUES (1, 46023.25)",
               "INSERT INTO ckusage VALUES (1, 46024.0)", "INSERT INTO ckusage VALUES (2, 46023.5)",
               "INSERT INTO ckusage VALUES (3, 46025.75)",
               "INSERT INTO ckusage VALUES (9, 46023.5)"});
}
