/*
 * Copies a file club's tables to a database server. CopyClubToServer checks the data directory,
 * opens a TServerClubWriter, and for lead, ckusage and, when its file exists, user, CopyTable
 * reads the table file through the engine and passes each row to the writer that CopyInto returns
 * for that table. Commit is called only after every table has been copied, and the alias is
 * changed last, so a copy that throws never reaches it.
 */
#include "CopyToServer.h"

#include "cli/ClubDbError.h"
#include "cli/ServerClubWriter.h"
#include "club/ClubTables.h"
#include "database/Session.h"
#include "database/TableFileRows.h"
#include "platform/PathLookup.h"

namespace {

// Maps an engine cell to a row value by its storage; the Text case and any storage not listed both
// end at the string return.
TRowValue RowValue(const TCell& cell) {
    switch (cell.Storage) {
    case TCell::TStorage::Null:
        return {};
    case TCell::TStorage::Integer:
        return std::int64_t{cell.Integer};
    case TCell::TStorage::Real:
        return cell.Real;
    case TCell::TStorage::Text:
        break;
    }
    return std::string(cell.Text);
}

// Reads the table file through the engine, the columns the server's table has, and
// copies every row.
long long CopyTable(const std::filesystem::path& dataDir, const std::string& table,
                    TServerClubWriter& server) {
    // Joins the table definition's columns, for example "a, b, c", so the select asks for exactly
    // those columns.
    std::string columns;
    for (const std::string& column : ClubTables::Definition(table).Columns)
        columns += (columns.empty() ? "" : ", ") + column;
    TTableFileRows rows(
        dataDir, ClubTables::AliasName, "select " + columns + " from " + table,
        [](const std::string&) -> double { throw EClubDbError("no parameters here"); });
    TRowWriter& writer = server.CopyInto(table);
    long long count = 0;
    // One row buffer serves every fetched row; each pass overwrites all its fields.
    TRow row(static_cast<size_t>(rows.FieldCount()));
    for (; rows.Fetch(); ++count) {
        for (int i = 0; i < rows.FieldCount(); ++i)
            row[static_cast<size_t>(i)] = RowValue(rows.Value(i));
        // Write's result is ignored, so the returned count is rows read from the file, not rows
        // that changed the server table.
        writer.Write(row);
    }
    return count;
}

} // namespace

TCopySummary CopyClubToServer(const std::filesystem::path& dataDir, const std::string& connInfo) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec))
        throw EClubDbError("The data directory \"" + dataDir.string() + "\" does not exist");
    TServerClubWriter server(connInfo);
    TCopySummary summary;
    summary.Members = CopyTable(dataDir, "lead", server);
    summary.CheckIns = CopyTable(dataDir, "ckusage", server);
    // The user table is optional, and its file is looked up without regard to case.
    if (std::filesystem::exists(FindPathNoCase(dataDir / ClubTables::UserTableFile), ec))
        summary.Users = CopyTable(dataDir, "user", server);
    server.Commit();
    summary.Server = server.Connection().Address();
    // The alias keeps the data directory as its path and gains the server address, only after
    // Commit returned.
    Session().AddServerAlias(ClubTables::AliasName, dataDir.string(), summary.Server);
    return summary;
}
