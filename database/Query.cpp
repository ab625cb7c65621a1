/*
 * Runs a query's SQL against an alias and shows the current row through TField views over the
 * query. Open starts the session when needed and picks a server row source or a table-file row
 * source for the alias. It then records field names and kinds, registers the query with the
 * session and fetches the first row; Next, First and Close move or drop that source. A failure
 * while fetching or restarting closes the query before the error goes on. Parameters are kept by
 * lower-case name and given to the row source as date-time numbers when asked for.
 */
#include "Query.h"

#include "database/DatabaseError.h"
#include "database/DateLiteral.h"
#include "database/NoCase.h"
#include "database/RowSource.h"
#include "database/ServerRows.h"
#include "database/Session.h"
#include "database/SqlTranslator.h"
#include "database/TableFileRows.h"
#include "platform/ClassicNumbers.h"
#include "platform/RegionalSettings.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

// Lines are joined with "\n" and no trailing break; an empty list gives "".
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

} // namespace

// --- TField ---------------------------------------------------------------------------

TCell TField::Cell() const {
    // A closed query is reported before an exhausted one; the value comes from the row source by
    // field index.
    if (!FQuery->Active())
        throw EDatabaseError("Field \"" + FieldName() + "\" cannot be read: the query is closed");
    if (FQuery->Eof())
        throw EDatabaseError("Field \"" + FieldName() +
                             "\" cannot be read: the query has no current row");
    return FQuery->FRows->Value(FIndex);
}

const std::string& TField::FieldName() const {
    return FQuery->FFieldNames[static_cast<size_t>(FIndex)];
}

bool TField::IsNull() const {
    return Cell().Storage == TCell::TStorage::Null;
}

// Numeric cells follow the field's kind. A DateTime number shows the regional short date, and "
// hh:nn:ss" is added only when it has a fraction: 46000.5 shows a date and " 12:00:00". A Logical
// number shows "True" for any non-zero value. A field with no kind falls through to its storage:
// integers as decimal, reals through FormatReal, and text as stored. Null gives "".
std::string TField::AsString() const {
    using TStorage = TCell::TStorage;
    const TCell cell = Cell();
    const std::optional<TFieldKind> kind = FQuery->FFieldKinds[static_cast<size_t>(FIndex)];
    if (cell.Storage == TStorage::Null)
        return {};
    const bool numeric = cell.Storage == TStorage::Integer || cell.Storage == TStorage::Real;
    const double number =
        cell.Storage == TStorage::Integer ? static_cast<double>(cell.Integer) : cell.Real;
    if (numeric && kind == TFieldKind::DateTime) {
        const std::string date = FormatDateTime(Regional().ShortDateFormat, number);
        return number == std::floor(number) ? date : date + FormatDateTime(" hh:nn:ss", number);
    }
    if (numeric && kind == TFieldKind::Logical)
        return number != 0 ? "True" : "False";
    if (cell.Storage == TStorage::Integer)
        return std::to_string(cell.Integer);
    if (cell.Storage == TStorage::Real)
        return FormatReal(cell.Real);
    return std::string(cell.Text);
}

// Null reads as 0, numbers are taken as the date-time value itself, and text must parse as a date
// literal or the read raises.
TDateTime TField::AsDateTime() const {
    const TCell cell = Cell();
    switch (cell.Storage) {
    case TCell::TStorage::Null:
        return 0;
    case TCell::TStorage::Integer:
        return static_cast<double>(cell.Integer);
    case TCell::TStorage::Real:
        return cell.Real;
    case TCell::TStorage::Text:
        break;
    }
    TDateTime parsed = 0;
    if (!TryParseDateLiteral(cell.Text, parsed))
        throw EDatabaseError("Field \"" + FieldName() + "\" holds \"" + std::string(cell.Text) +
                             "\", which is not a date and time");
    return parsed;
}

// --- TQuery ---------------------------------------------------------------------------

TQuery::TQuery() = default;

// Closing here unregisters the query from the session before it goes away.
TQuery::~TQuery() {
    Close();
}

// Parameters are keyed lower-case, so ":Start" and ":start" are one parameter. A new entry is made
// only when the key is in the list SqlParameterNames gives for the current SQL.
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

// The row source asks by name, and every parameter is handed over as a date-time number; one never
// given a value raises.
double TQuery::ParameterValue(const std::string& name) const {
    const auto found = FParams.find(name);
    if (found == FParams.end() || !found->second.HasValue())
        throw EDatabaseError("The query's parameter \":" + name + "\" has no value");
    return found->second.AsDateTime();
}

// A server alias wins; otherwise the alias path must be a reachable directory, and temporary files
// are sent to the private directory before the table-file rows are built.
std::unique_ptr<TRowSource> TQuery::OpenRows() const {
    const std::string sql = JoinLines(FSQL);
    const TParameterValue parameter = [this](const std::string& name) {
        return ParameterValue(name);
    };
    if (const std::optional<TServerAddress> server = Session().AliasServer(FDatabaseName))
        return std::make_unique<TServerRows>(*server, FDatabaseName, sql, parameter);
    const fs::path dataDir = Session().AliasPath(FDatabaseName);
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec))
        throw EDatabaseError("The data directory \"" + dataDir.string() + "\" of alias " +
                             FDatabaseName + " does not exist or cannot be reached");
    Session().UsePrivateDirForTemporaryFiles();
    return std::make_unique<TTableFileRows>(dataDir, FDatabaseName, sql, parameter);
}

void TQuery::Open() {
    // An open query keeps its position; opening again neither re-runs nor moves.
    if (Active())
        return;
    if (FDatabaseName.empty())
        throw EDatabaseError("The query names no database alias");
    if (!Session().Active())
        Session().Open();
    FRows = OpenRows();
    for (int i = 0; i < FRows->FieldCount(); ++i) {
        FFieldNames.push_back(FRows->FieldName(i));
        FFieldKinds.push_back(FRows->FieldKind(i));
    }
    Session().Register(this);
    Fetch();
    // Set after the first fetch so that First right after Open does not restart the source.
    FOnFirstRow = true;
}

void TQuery::Close() {
    Session().Unregister(this);
    FRows.reset();
    // A closed query reads as at its end.
    FEof = true;
    FFieldNames.clear();
    FFieldKinds.clear();
}

void TQuery::Fetch() {
    try {
        FEof = !FRows->Fetch();
    } catch (...) {
        Close();
        throw;
    }
}

// At the end nothing is fetched, but FOnFirstRow still clears, so a later First restarts.
void TQuery::Next() {
    if (!Active())
        throw EDatabaseError("Next: the query is closed");
    if (!FEof)
        Fetch();
    FOnFirstRow = false;
}

// A closed query is opened instead, which already lands on the first row; a query still on its
// first row is not restarted.
void TQuery::First() {
    if (!Active()) {
        Open();
        return;
    }
    if (FOnFirstRow)
        return;
    try {
        FRows->Restart();
    } catch (...) {
        Close();
        throw;
    }
    Fetch();
    FOnFirstRow = true;
}

TField TQuery::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("The query has no field number " + std::to_string(index));
    return TField(this, index);
}

// The first name equal to the given one, ignoring ASCII case, wins; the error lists the fields
// only while the query is open.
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
