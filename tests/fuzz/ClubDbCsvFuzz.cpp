// clubdb imports CSV files from other programs into a club's tables: whatever a file
// holds, the import either adds all of its rows or, with a message naming the line,
// leaves the table file exactly as it was.
#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "cli/ClubDbError.h"
#include "cli/ClubImport.h"

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

// A club whose tables already hold a few rows, made once and copied for every input.
const fs::path& TemplateClub() {
    // Built on the first call only. The imports must leave lead.db and ckusage.db in the club,
    // because the fuzz entry copies one of them by table name. The sample rows mix boolean
    // spellings, an empty field, a non-ASCII name and two timestamp formats.
    static const fs::path dir = [] {
        const fs::path club = FuzzScratch() / "template";
        fs::create_directories(club);
        FuzzWriteFile(FuzzScratch() / "members.csv",
                      "leadno,memberno,firstname,lastname,blue,fitnessenrolled\n"
                      "1,A1,Ana,Smith,NV1,true\n2,A2,José,Núñez,,no\n");
        FuzzWriteFile(FuzzScratch() / "checkins.csv",
                      "leadid,timestamp\n1,2026-01-31 18:05:00\n2,1/2/2026 7:00:00\n");
        ImportMembers(club, FuzzScratch() / "members.csv");
        ImportCheckIns(club, FuzzScratch() / "checkins.csv");
        return club;
    }();
    return dir;
}

// Returns -1 if the file cannot be opened or the count cannot be read. Close and finalize run on
// every path; SQLite accepts null for both.
long long RowCount(const fs::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT count(*) FROM " + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

// The first input byte chooses the table and every byte after it becomes the CSV file. Each input
// starts from a fresh copy of the template table.
void FuzzClubDbCsv(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const bool members = in.Bool();
    const std::string table = members ? "lead" : "ckusage";
    const fs::path club = FuzzScratch() / "club";
    // Removing the club first keeps anything a previous input left from affecting this one, and
    // the one-entry directory check below depends on it.
    fs::remove_all(club);
    fs::create_directories(club);
    fs::copy_file(TemplateClub() / (table + ".db"), club / (table + ".db"));
    const std::string before = FuzzReadFile(club / (table + ".db"));
    const long long rowsBefore = RowCount(club / (table + ".db"), table);
    const fs::path csv = FuzzScratch() / "input.csv";
    FuzzWriteFile(csv, in.Rest());

    TImportSummary summary;
    try {
        summary = members ? ImportMembers(club, csv) : ImportCheckIns(club, csv);
    } catch (const EClubDbError& error) {
        const std::string message = error.what();
        FuzzCheck(message.find(", line ") != std::string::npos,
                  "a refused file's message names no line: " + message);
        FuzzCheck(FuzzReadFile(club / (table + ".db")) == before,
                  "a refused file changed the table: " + message);
        FuzzCheck(std::distance(fs::directory_iterator(club), fs::directory_iterator()) == 1,
                  "a refused file left something beside the table: " + message);
        return;
    }
    const long long rowsAfter = RowCount(club / (table + ".db"), table);
    // Example: 5 rows written, 2 of them replacing existing rows, and 1 skipped gives Rows 6 and a
    // table that grows by 3.
    FuzzCheck(summary.Rows == summary.Written + summary.Skipped,
              "rows read are not rows written and skipped");
    FuzzCheck(rowsAfter == rowsBefore + summary.Written - summary.Replaced,
              "the table does not hold what the import says it added");
}
