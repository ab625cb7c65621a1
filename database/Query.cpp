#include "Query.h"

#include "database/DatabaseError.h"
#include "database/DateLiteral.h"
#include "database/NoCase.h"
#include "database/Session.h"
#include "database/SqlTranslator.h"
#include "database/TableFiles.h"
#include "platform/ClassicNumbers.h"
#include "platform/RegionalSettings.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

} // namespace

// --- TField ---------------------------------------------------------------------------

sqlite3_stmt* TField::Row() const {
    if (!FQuery->Active())
        throw EDatabaseError("Field \"" + FieldName() + "\" cannot be read: the query is closed");
    if (FQuery->Eof())
        throw EDatabaseError("Field \"" + FieldName() +
                             "\" cannot be read: the query has no current row");
    return FQuery->FStatement;
}

const std::string& TField::FieldName() const {
    return FQuery->FFieldNames[static_cast<size_t>(FIndex)];
}

bool TField::IsNull() const {
    return sqlite3_column_type(Row(), FIndex) == SQLITE_NULL;
}

// The current row's value is fetched once and then read through the value calls: each
// column call looks the column up again, and fields are read for every row of a report.
// The connection is used by this query's thread alone, so the unprotected value is safe.
std::string TField::AsString() const {
    sqlite3_value* value = sqlite3_column_value(Row(), FIndex);
    const int storage = sqlite3_value_type(value);
    const std::optional<TFieldKind> kind = FQuery->FFieldKinds[static_cast<size_t>(FIndex)];
    if (storage == SQLITE_NULL)
        return {};
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    if (numeric && kind == TFieldKind::DateTime) {
        const TDateTime moment = sqlite3_value_double(value);
        const std::string date = FormatDateTime(Regional().ShortDateFormat, moment);
        return moment == std::floor(moment) ? date : date + FormatDateTime(" hh:nn:ss", moment);
    }
    if (numeric && kind == TFieldKind::Logical)
        return sqlite3_value_int64(value) != 0 ? "True" : "False";
    if (storage == SQLITE_INTEGER)
        return std::to_string(sqlite3_value_int64(value));
    if (storage == SQLITE_FLOAT)
        return FormatReal(sqlite3_value_double(value));
    const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
    return text ? std::string(text, static_cast<size_t>(sqlite3_value_bytes(value))) : "";
}

TDateTime TField::AsDateTime() const {
    sqlite3_value* value = sqlite3_column_value(Row(), FIndex);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        break;
    }
    const std::string text = AsString();
    TDateTime parsed = 0;
    if (!TryParseDateLiteral(text, parsed))
        throw EDatabaseError("Field \"" + FieldName() + "\" holds \"" + text +
                             "\", which is not a date and time");
    return parsed;
}

// --- TQuery ---------------------------------------------------------------------------

TQuery::TQuery() = default;

TQuery::~TQuery() {
    Close();
}

TParam& TQuery::ParamByName(const std::string& name) {
    const std::string key = LowerAscii(name);
    auto found = FParams.find(key);
    if (found != FParams.end())
        return found->second;
    const std::vector<std::string> names = SqlParameterNames(JoinLines(FSQL));
    if (std::find(names.begin(), names.end(), key) == names.end())
        throw EDatabaseError("The query has no parameter \"" + name + "\"");
    return FParams[key];
}

void TQuery::Open() {
    if (Active())
        return;
    if (FDatabaseName.empty())
        throw EDatabaseError("The query names no database alias");
    const fs::path dataDir = Session().AliasPath(FDatabaseName);
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec))
        throw EDatabaseError("The data directory \"" + dataDir.string() + "\" of alias " +
                             FDatabaseName + " does not exist or cannot be reached");
    if (!Session().Active())
        Session().Open();
    Session().UsePrivateDirForTemporaryFiles();

    // A connection of its own, used by this query's thread alone: no locking on every
    // call that reads a field.
    if (sqlite3_open_v2(":memory:", &FDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        Close();
        throw EDatabaseError("The database engine cannot start a query: " + message);
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, static_cast<int>(Session().LockWait().count()));
    try {
        FTables = std::make_unique<TTableFiles>(FDb, dataDir, FDatabaseName);
        const TTranslatedSql translation = TranslateLocalSql(JoinLines(FSQL), *FTables);
        if (sqlite3_prepare_v2(FDb, translation.Sql.c_str(), -1, &FStatement, nullptr) != SQLITE_OK)
            Fail(sqlite3_extended_errcode(FDb));
        Bind(translation);
        const int columns = sqlite3_column_count(FStatement);
        for (int i = 0; i < columns; ++i) {
            FFieldNames.emplace_back(sqlite3_column_name(FStatement, i));
            const char* declared = sqlite3_column_decltype(FStatement, i);
            FFieldKinds.push_back(declared ? std::optional(FieldKindOfDeclaredType(declared))
                                           : std::nullopt);
        }
        Session().Register(this);
        Step();
        FOnFirstRow = true;
    } catch (...) {
        Close();
        throw;
    }
}

void TQuery::Bind(const TTranslatedSql& translation) {
    int index = 0;
    for (const TSqlBinding& binding : translation.Bindings) {
        ++index;
        switch (binding.Kind) {
        case TSqlBinding::TKind::Text:
            sqlite3_bind_text(FStatement, index, binding.Text.c_str(),
                              static_cast<int>(binding.Text.size()), SQLITE_TRANSIENT);
            break;
        case TSqlBinding::TKind::Integer:
            sqlite3_bind_int64(FStatement, index, binding.Integer);
            break;
        case TSqlBinding::TKind::Real:
            sqlite3_bind_double(FStatement, index, binding.Real);
            break;
        case TSqlBinding::TKind::Parameter: {
            const auto found = FParams.find(binding.Text);
            if (found == FParams.end() || !found->second.HasValue())
                throw EDatabaseError("The query's parameter \":" + binding.Text +
                                     "\" has no value");
            sqlite3_bind_double(FStatement, index, found->second.AsDateTime());
            break;
        }
        }
    }
}

void TQuery::Close() {
    Session().Unregister(this);
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    FTables.reset();
    sqlite3_close(FDb);
    FDb = nullptr;
    FEof = true;
    FFieldNames.clear();
    FFieldKinds.clear();
}

void TQuery::Step() {
    const int code = sqlite3_step(FStatement);
    if (code == SQLITE_ROW)
        FEof = false;
    else if (code == SQLITE_DONE)
        FEof = true;
    else
        Fail(sqlite3_extended_errcode(FDb));
}

void TQuery::Fail(int code) {
    try {
        FTables->RaiseQueryError(code);
    } catch (...) {
        Close();
        throw;
    }
}

void TQuery::Next() {
    if (!Active())
        throw EDatabaseError("Next: the query is closed");
    if (!FEof)
        Step();
    FOnFirstRow = false;
}

void TQuery::First() {
    if (!Active()) {
        Open();
        return;
    }
    if (FOnFirstRow)
        return;
    sqlite3_reset(FStatement);
    Step();
    FOnFirstRow = true;
}

TField TQuery::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("The query has no field number " + std::to_string(index));
    return TField(this, index);
}

TField TQuery::FieldByName(const std::string& name) const {
    for (size_t i = 0; i < FFieldNames.size(); ++i)
        if (SameNoCase(FFieldNames[i], name))
            return TField(this, static_cast<int>(i));
    std::string names;
    for (const std::string& field : FFieldNames)
        names += (names.empty() ? "" : ", ") + field;
    throw EDatabaseError("Field \"" + name + "\" not found in the query's result" +
                         (Active() ? "; its fields are " + names : ": the query is closed"));
}
