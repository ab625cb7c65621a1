/*
 * Writes one club table file through SQLite. The constructor opens or creates the file and begins
 * a write transaction. Prepare sets the single statement that Write or Run then executes once per
 * row, and Commit makes the changes lasting. Release runs on failure and at destruction: unless
 * Commit has cleared FInTransaction, it rolls back an existing file or deletes one this writer
 * created.
 */
#include "TableFileWriter.h"

#include "cli/ClubDbError.h"
#include "club/ClubTables.h"
#include "platform/PathLookup.h"

#include <sqlite3.h>

namespace fs = std::filesystem;

TTableFileWriter::TTableFileWriter(const fs::path& dataDir, const std::string& table) {
    FFile = FindPathNoCase(dataDir / (table + ".db"));
    std::error_code ec;
    FFresh = !fs::exists(FFile, ec);
    try {
        if (sqlite3_open_v2(FFile.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            Fail("cannot open it");
        // Waits up to ten seconds for another process's lock before an operation fails.
        sqlite3_busy_timeout(FDb, 10000);
        if (FFresh) {
            // A new file has nothing to lose if the machine stops half-way, so it is
            // written without a journal, which makes a million rows take a second rather
            // than several; it is removed again unless everything was written.
            sqlite3_exec(
                FDb,
                "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536",
                nullptr, nullptr, nullptr);
        }
        // IMMEDIATE takes the write lock now, so a conflicting writer makes the run fail here
        // rather than after rows were written.
        if (sqlite3_exec(FDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot start writing it");
        FInTransaction = true;
        if (FFresh) {
            for (const std::string& sql : ClubTables::Definition(table).CreateSql)
                if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    Fail("cannot create the table " + table);
        }
    } catch (...) {
        // Set even when BEGIN never ran, so that Release removes a file the failed open may have
        // created.
        FInTransaction = true;
        Release();
        throw;
    }
}

TTableFileWriter::~TTableFileWriter() {
    Release();
}

void TTableFileWriter::Release() {
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    // A fresh file is not rolled back: it has no journal, and it is removed whole after closing
    // instead.
    if (FInTransaction && !FFresh)
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(FDb);
    FDb = nullptr;
    if (FInTransaction && FFresh) {
        std::error_code ec;
        fs::remove(FFile, ec);
    }
    FInTransaction = false;
}

void TTableFileWriter::Fail(const std::string& doing) const {
    throw EClubDbError("The table file \"" + FFile.string() + "\": " + doing + " (" +
                       (FDb ? sqlite3_errmsg(FDb) : "out of memory") + ")");
}

void TTableFileWriter::Prepare(const std::string& sql) {
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), -1, &FStatement, nullptr) != SQLITE_OK)
        Fail("it does not hold the club's table as this program knows it");
}

void TTableFileWriter::BindText(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
    sqlite3_bind_text(FStatement, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void TTableFileWriter::BindInteger(int index, std::int64_t value) {
    sqlite3_bind_int64(FStatement, index, value);
}

void TTableFileWriter::BindReal(int index, double value) {
    sqlite3_bind_double(FStatement, index, value);
}

void TTableFileWriter::BindNull(int index) {
    sqlite3_bind_null(FStatement, index);
}

bool TTableFileWriter::Run() {
    const int code = sqlite3_step(FStatement);
    // Reset at once so the same statement can run for the next row; the bindings stay until they
    // are rebound.
    sqlite3_reset(FStatement);
    if (code != SQLITE_DONE)
        Fail("cannot write a row");
    // False when the statement succeeded but touched no row.
    return sqlite3_changes(FDb) > 0;
}

bool TTableFileWriter::Write(const TRow& row) {
    int index = 0;
    for (const TRowValue& value : row) {
        // SQLite parameters count from 1, so the row's first value binds to index 1.
        ++index;
        if (const auto* number = std::get_if<std::int64_t>(&value))
            BindInteger(index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            BindReal(index, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            BindText(index, *text);
        else
            BindNull(index);
    }
    return Run();
}

bool TTableFileWriter::Exists(const std::string& sql, std::int64_t key) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), -1, &query, nullptr) != SQLITE_OK)
        Fail("it does not hold the club's table as this program knows it");
    sqlite3_bind_int64(query, 1, key);
    const int code = sqlite3_step(query);
    sqlite3_finalize(query);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Fail("cannot read it");
    // SQLITE_DONE means the query ran and found nothing.
    return code == SQLITE_ROW;
}

void TTableFileWriter::Commit() {
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    if (sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot save the changes");
    FInTransaction = false;
}
