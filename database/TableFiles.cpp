/*
 * Attaches the table files of one data directory to a query's connection as the translator names
 * tables, and turns SQLite failures into EDatabaseError messages naming the table. Table finds the
 * file by name ignoring case, attaches it read-only under a schema numbered by how many tables are
 * already kept, checks that it holds the table, and reads its fields; asking again for a name
 * returns the kept schema. When a running query fails, RaiseQueryError probes the attached files
 * to find the locked or damaged one, otherwise naming them all.
 */
#include "TableFiles.h"

#include "database/DatabaseError.h"
#include "database/NoCase.h"
#include "platform/PathLookup.h"

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

// Prepares on construction and keeps the code instead of raising, so callers meet a failed prepare
// as a failed step; the destructor finalizes the handle.
class TStatement {
public:
    TStatement(sqlite3* db, const std::string& sql) {
        FCode = sqlite3_prepare_v2(db, sql.c_str(), -1, &FHandle, nullptr);
    }
    ~TStatement() { sqlite3_finalize(FHandle); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    int Code() const { return FCode; }
    sqlite3_stmt* Handle() const { return FHandle; }
    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(FHandle, index, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // Returns the prepare error when preparing failed, so one check after Step covers both.
    int Step() { return FCode == SQLITE_OK ? sqlite3_step(FHandle) : FCode; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FHandle, column));
        // A null column reads as empty text.
        return text ? text : "";
    }

private:
    sqlite3_stmt* FHandle = nullptr;
    int FCode = SQLITE_OK;
};

// SQLite reads "file:" names as URIs, which lets the file be opened read-only; bytes
// that mean something in a URI are escaped.
std::string ReadOnlyUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Every byte outside the unreserved set becomes %XY, so "My Club" gives "My%20Club" and a "?"
    // or "#" in a folder name cannot end the path; each byte of a multi-byte character is escaped
    // on its own.
    for (const unsigned char c : fs::absolute(file).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    // The mode is honoured only because the query's connection is opened with SQLITE_OPEN_URI.
    return uri + "?mode=ro";
}

bool IsLockCode(int code) {
    // Extended codes keep the primary code in the low byte, so SQLITE_BUSY_SNAPSHOT masks down to
    // SQLITE_BUSY.
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamageCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

// Checked in order: lock, damage, a journal left by a stopped program (compared as whole extended
// codes), open or permission failures, then anything else with SQLite's own message.
void RaiseTableFileError(int code, const std::string& engineMessage, const std::string& table,
                         const fs::path& file) {
    const std::string where = "table " + table + " (file \"" + file.string() + "\")";
    const int primary = code & 0xFF;
    if (IsLockCode(code))
        throw EDatabaseError("The " + where +
                             " is locked by another program; try again when that program "
                             "has finished with it");
    if (IsDamageCode(code))
        throw EDatabaseError("The " + where + " is damaged or is not a table file (" +
                             engineMessage + "); restore it from a backup");
    if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY)
        throw EDatabaseError("The " + where +
                             " was left half-changed by a program that stopped; open the "
                             "club's data with a program that may change it to repair it");
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        throw EDatabaseError("The " + where + " cannot be opened (" + engineMessage +
                             "); check that it exists and may be read");
    throw EDatabaseError("Reading the " + where + " failed: " + engineMessage);
}

TTableFiles::TTableFiles(sqlite3* db, fs::path dataDir, std::string alias)
    : FDb(db), FDataDir(std::move(dataDir)), FAlias(std::move(alias)) {}

TTableSchema TTableFiles::Table(const std::string& name) {
    // Compared ignoring case, so "Members" and "MEMBERS" attach one file once.
    for (const TAttached& attached : FTables)
        if (SameNoCase(attached.Table.Name, name))
            return attached.Table;

    TAttached attached;
    // Appended rather than "t" + number: GCC 12's -O3 reports a false overlap
    // (-Wrestrict) in std::string's operator+ with a literal on the left.
    attached.Schema = 't';
    attached.Schema += std::to_string(FTables.size());
    attached.File = FindPathNoCase(FDataDir / (name + ".db"));
    // With an error code, is_regular_file does not throw; a file that cannot be examined is
    // treated as not found.
    std::error_code ec;
    if (!fs::is_regular_file(attached.File, ec))
        throw EDatabaseError("Table file \"" + name + ".db\" not found in the data directory \"" +
                             FDataDir.string() + "\" of alias " + FAlias);
    // Reads the connection's message when the failure happens, before another statement can
    // replace it.
    auto fail = [&](int code) {
        RaiseTableFileError(code, sqlite3_errmsg(FDb), name, attached.File);
    };

    // A schema name cannot be bound, so it is quoted into the text; the file's URI is bound.
    TStatement attach(FDb, "ATTACH DATABASE ? AS " + QuoteSqlName(attached.Schema));
    attach.BindText(1, ReadOnlyUri(attached.File));
    if (int code = attach.Step(); code != SQLITE_DONE)
        fail(sqlite3_extended_errcode(FDb));

    // Views count as tables too, and the name matches ignoring case; the stored spelling is read
    // back.
    TStatement find(FDb, "SELECT name FROM " + QuoteSqlName(attached.Schema) +
                             ".sqlite_schema WHERE type IN ('table', 'view') AND name = ? "
                             "COLLATE NOCASE");
    find.BindText(1, name);
    const int found = find.Step();
    // No row means the file opened as an SQLite database but lacks the named table.
    if (found == SQLITE_DONE)
        throw EDatabaseError("The file \"" + attached.File.string() + "\" holds no table " + name +
                             "; it is not the club's " + name + " table");
    if (found != SQLITE_ROW)
        fail(sqlite3_extended_errcode(FDb));
    attached.Table.Name = find.Text(0);
    // With schema t0 and table Members this gives "t0"."Members", the name the translated
    // statement uses.
    attached.Table.SqlName =
        QuoteSqlName(attached.Schema) + "." + QuoteSqlName(attached.Table.Name);

    TStatement fields(FDb, "SELECT name, type FROM pragma_table_info(?, ?)");
    fields.BindText(1, attached.Table.Name);
    fields.BindText(2, attached.Schema);
    int code = SQLITE_OK;
    while ((code = fields.Step()) == SQLITE_ROW)
        attached.Table.Fields.push_back({fields.Text(0), FieldKindOfDeclaredType(fields.Text(1))});
    if (code != SQLITE_DONE)
        fail(sqlite3_extended_errcode(FDb));

    // Kept only once every step has succeeded.
    FTables.push_back(attached);
    return attached.Table;
}

const TTableFiles::TAttached* TTableFiles::LockedTable() const {
    // Ask each file for a read lock without waiting: the one that refuses is held. The
    // query gives up on its connection after an error, so the wait is not restored.
    sqlite3_busy_timeout(FDb, 0);
    const TAttached* locked = nullptr;
    for (const TAttached& attached : FTables) {
        // Counting sqlite_schema needs a read lock on the file, so a held file refuses this with a
        // busy code.
        TStatement probe(FDb, "SELECT count(*) FROM " + QuoteSqlName(attached.Schema) +
                                  ".sqlite_schema");
        if (IsLockCode(probe.Step())) {
            locked = &attached;
            break;
        }
    }
    return locked;
}

const TTableFiles::TAttached* TTableFiles::DamagedTable() const {
    for (const TAttached& attached : FTables) {
        // quick_check(1) reports at most one problem; anything but a single "ok", or a failed
        // step, counts as damage.
        TStatement check(FDb, "PRAGMA " + QuoteSqlName(attached.Schema) + ".quick_check(1)");
        if (check.Step() != SQLITE_ROW || check.Text(0) != "ok")
            return &attached;
    }
    return nullptr;
}

std::string TTableFiles::TableNames() const {
    std::string names;
    for (const TAttached& attached : FTables)
        names += (names.empty() ? "" : ", ") + attached.Table.Name;
    return names;
}

void TTableFiles::RaiseQueryError(int code) const {
    // Taken first: the probes below run statements that replace the connection's message.
    const std::string message = sqlite3_errmsg(FDb);
    const TAttached* culprit = IsLockCode(code)     ? LockedTable()
                               : IsDamageCode(code) ? DamagedTable()
                                                    : nullptr;
    // RaiseTableFileError never returns; only when no single table is found does the code go on.
    if (culprit)
        RaiseTableFileError(code, message, culprit->Table.Name, culprit->File);
    if (IsLockCode(code))
        throw EDatabaseError("The tables " + TableNames() + " in \"" + FDataDir.string() +
                             "\" are locked by another program; try again when that program "
                             "has finished with them");
    if (IsDamageCode(code))
        throw EDatabaseError("One of the table files " + TableNames() + " in \"" +
                             FDataDir.string() + "\" is damaged (" + message +
                             "); restore it from a backup");
    // Errors that are neither lock nor damage name every attached table, since none can be singled
    // out.
    throw EDatabaseError("The query on " + TableNames() + " failed: " + message);
}
