/*
 * Runs one statement of the local SQL dialect over table files attached to a private in-memory
 * SQLite connection, and serves its rows through TRowSource. The constructor opens the connection,
 * lets TTableFiles attach each table the translator asks for, prepares the translated text, binds
 * its values and records each column's kind. Fetch steps through the rows, Restart rewinds them,
 * and Value reads a field of the current row. Failures in preparing or stepping go through
 * TTableFiles::RaiseQueryError, so the message names the table concerned.
 */
#include "TableFileRows.h"

#include "database/DatabaseError.h"
#include "database/Session.h"
#include "database/SqlTranslator.h"
#include "database/TableFiles.h"

#include <sqlite3.h>

TTableFileRows::TTableFileRows(const std::filesystem::path& dataDir, const std::string& alias,
                               const std::string& sql, const TParameterValue& parameter) {
    // A connection of its own, used by this query's thread alone: no locking on every
    // call that reads a field.
    if (sqlite3_open_v2(":memory:", &FDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open may still hand back a handle holding the reason; it must be closed all the
        // same, and closing a null handle does nothing.
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        throw EDatabaseError("The database engine cannot start a query: " + message);
    }
    try {
        sqlite3_extended_result_codes(FDb, 1);
        // sqlite3_busy_timeout counts milliseconds, so a locked table file is retried for that
        // long before a step fails with a busy code.
        sqlite3_busy_timeout(FDb, static_cast<int>(Session().LockWait().count()));
        // The translator attaches tables through this catalog while it translates, so it must
        // exist before the statement is prepared.
        FTables = std::make_unique<TTableFiles>(FDb, dataDir, alias);
        const TTranslatedSql translation = TranslateLocalSql(sql, *FTables);
        // Fail never returns; it raises the error that names the table concerned.
        if (sqlite3_prepare_v2(FDb, translation.Sql.c_str(), -1, &FStatement, nullptr) != SQLITE_OK)
            Fail(sqlite3_extended_errcode(FDb));
        Bind(translation, parameter);
        // A computed column has no declared type and gets no kind.
        for (int i = 0; i < sqlite3_column_count(FStatement); ++i) {
            const char* declared = sqlite3_column_decltype(FStatement, i);
            FKinds.push_back(declared ? std::optional(FieldKindOfDeclaredType(declared))
                                      : std::nullopt);
        }
    } catch (...) {
        // The statement is finalized and the attached tables released before the connection
        // closes, as the destructor does; sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(FStatement);
        FTables.reset();
        sqlite3_close(FDb);
        throw;
    }
}

TTableFileRows::~TTableFileRows() {
    sqlite3_finalize(FStatement);
    FTables.reset();
    sqlite3_close(FDb);
}

void TTableFileRows::Bind(const TTranslatedSql& translation, const TParameterValue& parameter) {
    int index = 0;
    for (const TSqlBinding& binding : translation.Bindings) {
        // Incremented first: SQLite numbers placeholders from 1.
        ++index;
        switch (binding.Kind) {
        case TSqlBinding::TKind::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, since the translation dies when the
            // constructor returns.
            sqlite3_bind_text(FStatement, index, binding.Text.c_str(),
                              static_cast<int>(binding.Text.size()), SQLITE_TRANSIENT);
            break;
        case TSqlBinding::TKind::Integer:
            sqlite3_bind_int64(FStatement, index, binding.Integer);
            break;
        case TSqlBinding::TKind::Real:
            sqlite3_bind_double(FStatement, index, binding.Real);
            break;
        case TSqlBinding::TKind::Parameter:
            // Every named parameter is bound as a real number, looked up by its lower-case name.
            sqlite3_bind_double(FStatement, index, parameter(binding.Text));
            break;
        }
    }
}

bool TTableFileRows::Fetch() {
    const int code = sqlite3_step(FStatement);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Fail(sqlite3_extended_errcode(FDb));
    return code == SQLITE_ROW;
}

// sqlite3_reset keeps the bindings, so a restarted pass reads the same rows with the same
// parameters.
void TTableFileRows::Restart() {
    sqlite3_reset(FStatement);
}

void TTableFileRows::Fail(int code) const {
    FTables->RaiseQueryError(code);
}

int TTableFileRows::FieldCount() const {
    return sqlite3_column_count(FStatement);
}

std::string TTableFileRows::FieldName(int index) const {
    return sqlite3_column_name(FStatement, index);
}

std::optional<TFieldKind> TTableFileRows::FieldKind(int index) const {
    return FKinds[static_cast<size_t>(index)];
}

// The value is fetched once and then read through the value calls: each column call
// looks the column up again, and fields are read for every row of a report. The
// connection is used by this query's thread alone, so the unprotected value is safe.
TCell TTableFileRows::Value(int index) const {
    sqlite3_value* value = sqlite3_column_value(FStatement, index);
    TCell cell;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        cell.Storage = TCell::TStorage::Integer;
        cell.Integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.Storage = TCell::TStorage::Real;
        cell.Real = sqlite3_value_double(value);
        break;
    // Text and blob values are both read as raw bytes, so text comes back unconverted with any
    // zero bytes kept; the blob is read before its length, the order SQLite asks for.
    default: {
        cell.Storage = TCell::TStorage::Text;
        const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
        // An empty value yields a null pointer and leaves the text empty.
        if (text)
            cell.Text = std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value)));
        break;
    }
    }
    return cell;
}
