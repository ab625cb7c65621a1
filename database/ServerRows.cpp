/*
 * Reads a local-dialect statement's rows from a server through a cursor. The constructor opens its
 * own connection and begins a read-only REPEATABLE READ transaction. It then translates the
 * statement against the server's catalog, declares the cursor with its bindings as text
 * parameters, and describes it for names, kinds and storage. Fetch walks each batch and asks for
 * the next one only when the current one runs out. Restart redeclares the cursor in the same
 * transaction, and Value turns the current row's text into a TCell.
 */
#include "ServerRows.h"

#include "database/DatabaseError.h"
#include "database/ServerTables.h"
#include "database/SqlTranslator.h"
#include "platform/ClassicNumbers.h"

#include <charconv>
#include <libpq-fe.h>

namespace {

// Enough rows per round trip that the trips cost little, few enough that a batch of the
// widest rows stays within a few megabytes.
constexpr int BatchRows = 4000;
const std::string FetchSql = "FETCH FORWARD " + std::to_string(BatchRows) + " FROM vitalstep_rows";

// Built-in type numbers of the values the server sends as text.
constexpr Oid BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700,
              Float8Oid = 701, NumericOid = 1700;

// Every binding goes to the server as text, since Exec sends text parameters. A Parameter binding
// asks the callback for the value of the parameter named by its Text.
std::string BindingText(const TSqlBinding& binding, const TParameterValue& parameter) {
    switch (binding.Kind) {
    case TSqlBinding::TKind::Text:
        return binding.Text;
    case TSqlBinding::TKind::Integer:
        return std::to_string(binding.Integer);
    case TSqlBinding::TKind::Real:
        return FormatRealExact(binding.Real);
    case TSqlBinding::TKind::Parameter:
        return FormatRealExact(parameter(binding.Text));
    }
    return {};
}

} // namespace

TServerRows::TServerRows(const TServerAddress& address, const std::string& alias,
                         const std::string& sql, const TParameterValue& parameter)
    : FConnection(address) {
    // This comes first so the catalog lookup and the cursor both run inside the transaction. A
    // cursor declared without WITH HOLD exists only inside a transaction block.
    FConnection.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    TServerTables tables(FConnection, alias);
    const TTranslatedSql translation = TranslateLocalSql(sql, tables, TSqlDialect::PostgreSQL);
    FSql = "DECLARE vitalstep_rows NO SCROLL CURSOR FOR " + translation.Sql;
    for (const TSqlBinding& binding : translation.Bindings)
        FValues.push_back(BindingText(binding, parameter));
    Declare();

    // The portal is described only after Declare, since the cursor is what gets described. Fields
    // beyond the translator's ResultKinds count as computed values with no kind.
    const TServerResult description(PQdescribePortal(FConnection.Handle(), "vitalstep_rows"));
    if (PQresultStatus(description.Get()) != PGRES_COMMAND_OK)
        FConnection.Fail("describing the query's result", description.Get());
    for (int i = 0; i < description.Fields(); ++i) {
        FNames.emplace_back(PQfname(description.Get(), i));
        FKinds.push_back(i < static_cast<int>(translation.ResultKinds.size())
                             ? translation.ResultKinds[static_cast<size_t>(i)]
                             : std::nullopt);
        const Oid type = PQftype(description.Get(), i);
        // Storage follows the server's type number; every type not listed stays text.
        FStorage.push_back(
            type == BoolOid                                                ? TStorage::Logical
            : type == Int2Oid || type == Int4Oid || type == Int8Oid        ? TStorage::Integer
            : type == Float4Oid || type == Float8Oid || type == NumericOid ? TStorage::Real
                                                                           : TStorage::Text);
    }
}

void TServerRows::Declare() {
    FConnection.Exec(FSql, FValues);
    FBatch = TServerResult();
    FRow = 0;
    FLastBatch = false;
}

bool TServerRows::Fetch() {
    // The first Fetch after Declare finds no batch and goes straight to a FETCH. A full batch of
    // 4000 serves rows 0 to 3999 and then fetches again. A batch of 150 is marked last, so after
    // its row 149 Fetch returns false without a round trip. With exactly 4000 rows, the following
    // FETCH finds none and returns false.
    ++FRow;
    if (FBatch.Get() && FRow < FBatch.Rows())
        return true;
    if (FLastBatch)
        return false;
    FBatch = FConnection.Exec(FetchSql);
    FRow = 0;
    FLastBatch = FBatch.Rows() < BatchRows;
    return FBatch.Rows() > 0;
}

void TServerRows::Restart() {
    // Inside the same transaction, so the statement finds the same rows again.
    FConnection.Exec("CLOSE vitalstep_rows");
    Declare();
}

TCell TServerRows::Value(int index) const {
    TCell cell;
    // A NULL leaves the default cell with Null storage.
    if (FBatch.IsNull(FRow, index))
        return cell;
    const char* text = FBatch.Value(FRow, index);
    const size_t length = static_cast<size_t>(PQgetlength(FBatch.Get(), FRow, index));
    switch (FStorage[static_cast<size_t>(index)]) {
    case TStorage::Logical:
        cell.Storage = TCell::TStorage::Integer;
        // The server sends booleans as "t" or "f", held here as 1 or 0.
        cell.Integer = text[0] == 't' ? 1 : 0;
        return cell;
    case TStorage::Integer:
        // Integer text that from_chars rejects, such as a value out of range, falls through to
        // text.
        if (std::from_chars(text, text + length, cell.Integer).ec == std::errc()) {
            cell.Storage = TCell::TStorage::Integer;
            return cell;
        }
        break;
    case TStorage::Real:
        if (const std::optional<double> value = ParseReal(std::string_view(text, length))) {
            cell.Storage = TCell::TStorage::Real;
            cell.Real = *value;
            return cell;
        }
        break; // NaN and Infinity stay text
    case TStorage::Text:
        break;
    }
    cell.Storage = TCell::TStorage::Text;
    // The view points into the batch's result, which the next FETCH or Declare replaces and frees.
    cell.Text = std::string_view(text, length);
    return cell;
}
