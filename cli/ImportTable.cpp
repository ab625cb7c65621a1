/*
 * Gives an import one club table to write to, either a table file or a table on a server.
 * OpenImportTable chooses by whether the club has a server address. Both kinds build one insert
 * over the table definition's columns, in their order. For lead, a row whose key already exists
 * replaces the old one; for other tables a duplicate is skipped. The file kind hands a statement
 * with ? marks to TTableFileWriter. The server kind opens a transaction in its constructor,
 * prepares named statements and sends each value as text until Commit ends the transaction.
 */
#include "ImportTable.h"

#include "cli/TableFileWriter.h"
#include "club/ClubTables.h"
#include "database/SqlTranslator.h"
#include "platform/ClassicNumbers.h"

#include <libpq-fe.h>
#include <vector>

namespace {

// Only lead is treated as members; every other table skips duplicate rows instead of replacing
// them.
bool IsMembers(const std::string& table) {
    return table == "lead";
}

std::string ColumnList(const std::string& table) {
    std::string list;
    for (const std::string& column : ClubTables::Definition(table).Columns)
        list += (list.empty() ? "" : ", ") + QuoteSqlName(column);
    return list;
}

class TTableFileImport : public TImportTable {
public:
    TTableFileImport(const std::filesystem::path& dataDir, const std::string& table)
        : FWriter(dataDir, table) {
        std::string marks;
        // One mark per column, for example "?, ?, ?" for three columns.
        for (size_t i = 0; i < ClubTables::Definition(table).Columns.size(); ++i)
            marks += i ? ", ?" : "?";
        FWriter.Prepare(std::string(IsMembers(table) ? "INSERT OR REPLACE" : "INSERT OR IGNORE") +
                        " INTO " + QuoteSqlName(table) + " (" + ColumnList(table) + ") VALUES (" +
                        marks + ")");
    }

    bool Write(const TRow& row) override { return FWriter.Write(row); }
    bool HasKey(std::int64_t key) override {
        // HasKey always looks in lead, whatever table this import writes.
        return FWriter.Exists("SELECT 1 FROM lead WHERE leadno = ?", key);
    }
    void Commit() override { FWriter.Commit(); }
    std::string Describe() const override { return FWriter.File().string(); }

private:
    TTableFileWriter FWriter;
};

// One prepared statement per table, run once per row: an import is a few thousand rows
// at most, and the server checks each against the table's key as it comes.
class TServerImport : public TImportTable {
public:
    TServerImport(const TServerAddress& address, const std::string& table)
        : FConnection(address), FTable(table) {
        const std::vector<std::string>& columns = ClubTables::Definition(table).Columns;
        std::string marks;
        for (size_t i = 0; i < columns.size(); ++i)
            marks += (i ? ", $" : "$") + std::to_string(i + 1);
        std::string sql = "INSERT INTO " + QuoteSqlName(table) + " (" + ColumnList(table) +
                          ") VALUES (" + marks + ") ON CONFLICT ";
        // For members, a conflict on leadno overwrites every column but the first with the
        // incoming row's value (EXCLUDED); the first column is left out of the SET list.
        if (IsMembers(table)) {
            sql += "(leadno) DO UPDATE SET ";
            for (size_t i = 1; i < columns.size(); ++i)
                sql += (i > 1 ? ", " : "") + QuoteSqlName(columns[i]) + " = EXCLUDED." +
                       QuoteSqlName(columns[i]);
        } else {
            // With no conflict target, a row that clashes with any unique constraint is skipped.
            sql += "DO NOTHING";
        }
        // The transaction opens before the statements are prepared and stays open until Commit.
        FConnection.Exec("BEGIN");
        Prepare("vitalstep_write", sql);
        // The key lookup is prepared only for member imports, so HasKey is for those alone.
        if (IsMembers(table))
            Prepare("vitalstep_has", "SELECT 1 FROM lead WHERE leadno = $1");
    }

    bool Write(const TRow& row) override {
        // texts holds the strings, so the c_str pointers in values stay valid through the call to
        // Run; a NULL value stays nullptr, which libpq sends as SQL NULL.
        std::vector<std::string> texts(row.size());
        std::vector<const char*> values(row.size(), nullptr);
        for (size_t i = 0; i < row.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&row[i]))
                texts[i] = std::to_string(*number);
            else if (const auto* real = std::get_if<double>(&row[i]))
                texts[i] = FormatRealExact(*real);
            else if (const auto* text = std::get_if<std::string>(&row[i]))
                texts[i] = *text;
            else
                continue;
            values[i] = texts[i].c_str();
        }
        const TServerResult result = Run("vitalstep_write", values);
        // PQcmdTuples gives the affected row count as text: "0" when DO NOTHING skipped the row,
        // so Write returns false; an insert or an update gives "1".
        return std::string(PQcmdTuples(result.Get())) != "0";
    }

    bool HasKey(std::int64_t key) override {
        const std::string text = std::to_string(key);
        return Run("vitalstep_has", {text.c_str()}).Rows() > 0;
    }

    void Commit() override { FConnection.Exec("COMMIT"); }

    std::string Describe() const override {
        return "table " + FTable + " on the " + FConnection.Describe();
    }

private:
    void Prepare(const char* name, const std::string& sql) {
        // No parameter types are given, so the server infers them from the statement.
        const TServerResult result(PQprepare(FConnection.Handle(), name, sql.c_str(), 0, nullptr));
        if (PQresultStatus(result.Get()) != PGRES_COMMAND_OK)
            FConnection.Fail("preparing to write the table " + FTable, result.Get());
    }

    TServerResult Run(const char* name, const std::vector<const char*>& values) {
        // Parameters go as text with no lengths or formats, and results come back as text.
        TServerResult result(PQexecPrepared(FConnection.Handle(), name,
                                            static_cast<int>(values.size()), values.data(), nullptr,
                                            nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.Get());
        // Both statuses count as success: an insert reports COMMAND_OK, the key lookup TUPLES_OK.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            FConnection.Fail("writing the table " + FTable, result.Get());
        return result;
    }

    TServerConnection FConnection;
    std::string FTable;
};

} // namespace

// A club with a server address writes to the server; otherwise to the table files in DataDir.
std::unique_ptr<TImportTable> OpenImportTable(const TClubTables& club, const std::string& table) {
    if (club.Server)
        return std::make_unique<TServerImport>(*club.Server, table);
    return std::make_unique<TTableFileImport>(club.DataDir, table);
}
