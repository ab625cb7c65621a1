/*
 * Writes club tables to a database server inside one transaction that the constructor opens.
 * CopyInto creates each table and starts a COPY whose rows TServerCopy buffers in COPY's text
 * format. Each new CopyInto or Commit first ends the previous copy, since the connection takes no
 * other statement while a copy is open. Commit analyzes every copied table and commits.
 */
#include "ServerClubWriter.h"

#include "cli/ClubDbError.h"
#include "club/ClubTables.h"
#include "database/SqlTranslator.h"
#include "platform/ClassicNumbers.h"

// Rows in COPY's text format, sent in blocks: one round trip per row would cost more
// than writing it.
class TServerCopy : public TRowWriter {
public:
    explicit TServerCopy(const TServerConnection& connection) : FConnection(connection) {}

    bool Write(const TRow& row) override {
        // Values are tab-separated in the row's order, and a value of none of the three types goes
        // out as \N, COPY's null: {7, "a<tab>b", null} becomes 7<tab>a\tb<tab>\N.
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                FBuffer += '\t';
            const TRowValue& value = row[i];
            if (const auto* number = std::get_if<std::int64_t>(&value))
                FBuffer += std::to_string(*number);
            else if (const auto* real = std::get_if<double>(&value))
                FBuffer += FormatRealExact(*real);
            else if (const auto* text = std::get_if<std::string>(&value))
                AppendEscaped(*text);
            else
                FBuffer += "\\N";
        }
        FBuffer += '\n';
        // Blocks are sent once they reach 256 KiB, so every CopyData call but the last carries at
        // least that much.
        if (FBuffer.size() >= BlockBytes)
            Flush();
        return true;
    }

    void Finish() {
        Flush();
        FConnection.FinishCopy();
    }

private:
    static constexpr size_t BlockBytes = 256 * 1024;

    // Backslash, newline, carriage return and tab would otherwise be read as COPY's escape, row
    // and column separators; each becomes a backslash sequence.
    void AppendEscaped(const std::string& text) {
        for (const char c : text) {
            switch (c) {
            case '\\':
                FBuffer += "\\\\";
                break;
            case '\n':
                FBuffer += "\\n";
                break;
            case '\r':
                FBuffer += "\\r";
                break;
            case '\t':
                FBuffer += "\\t";
                break;
            default:
                FBuffer += c;
            }
        }
    }

    void Flush() {
        if (!FBuffer.empty())
            FConnection.CopyData(FBuffer);
        FBuffer.clear();
    }

    const TServerConnection& FConnection;
    std::string FBuffer;
};

TServerClubWriter::TServerClubWriter(const std::string& connInfo) : FConnection(connInfo) {
    // Opened before the check and the type definitions, so these belong to the same transaction as
    // the tables.
    FConnection.Exec("BEGIN");
    // Any club table on the search path, in any letter case, counts as a club there.
    const TServerResult existing = FConnection.Exec(
        "SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
        "c.relnamespace WHERE lower(c.relname) IN ('ckusage', 'lead', 'user') AND c.relkind IN "
        "('r', 'v', 'm', 'p', 'f') AND n.nspname = ANY (current_schemas(false))");
    // The relkind list covers tables, views, materialized views, partitioned and foreign tables;
    // current_schemas(false) limits the search to the search path's explicit schemas.
    if (existing.Rows() > 0)
        throw EClubDbError("The " + FConnection.Describe() + " already holds the club table " +
                           existing.Value(0, 0) +
                           "; a club is only written to a database that holds none, so that "
                           "no club's data is overwritten or mixed with another's");
    FConnection.Exec(ClubTables::ServerTypesSql);
}

TServerClubWriter::~TServerClubWriter() = default;

TRowWriter& TServerClubWriter::CopyInto(const std::string& table) {
    FinishCopy();
    const ClubTables::TTableDefinition& definition = ClubTables::Definition(table);
    for (const std::string& sql : definition.ServerCreateSql)
        FConnection.Exec(sql);
    std::string list;
    for (const std::string& column : definition.Columns)
        list += (list.empty() ? "" : ", ") + QuoteSqlName(column);
    FConnection.Exec("COPY " + QuoteSqlName(table) + " (" + list + ") FROM STDIN");
    // The returned writer lives until the next CopyInto or Commit, which destroy it.
    FCopy = std::make_unique<TServerCopy>(FConnection);
    FCopied.push_back(table);
    return *FCopy;
}

void TServerClubWriter::FinishCopy() {
    if (FCopy)
        FCopy->Finish();
    FCopy.reset();
}

void TServerClubWriter::Commit() {
    FinishCopy();
    // The planner's statistics, so the first report on the new tables is planned well.
    for (const std::string& table : FCopied)
        FConnection.Exec("ANALYZE " + QuoteSqlName(table));
    FConnection.Exec("COMMIT");
}
