#pragma once
// The club's tables as this tool knows them: the alias that reaches them, the files, the
// native definitions the table files are created with, and the two queries the report
// and the usage export run. Nothing else in the program spells these out.
#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace ClubTables {

// The database alias of the club's data directory (alias names compare without regard
// to case, and the suite's programs spell it several ways).
inline constexpr const char* AliasName = "diDerAvIvoz";

// The suite's user table; its file is only tested for, as the sign that the data
// directory is reachable.
inline constexpr const char* UserTableFile = "user.db";

struct TTableDefinition {
    std::string Name;                         // the table and, with ".db", its file
    std::vector<std::string> Columns;         // as the tables are created
    std::vector<std::string> CreateSql;       // SQLite statements creating the table in its file
    std::vector<std::string> ServerCreateSql; // PostgreSQL statements creating it on a server
};

// Run on a server before the tables are created: the type of the check-in time, a day
// count as in the table files, named so that the engine reads it as a date and time.
// Harmless when the type is there already.
extern const char* const ServerTypesSql;

// ckusage (one row per check-in), lead (one row per member) and user.
const std::vector<TTableDefinition>& Definitions();
const TTableDefinition& Definition(const std::string& table);

// The report query over [fromDate 00:00:00, toDate 00:00:00], built anew for each
// report: the dates are written mm/dd/yyyy with the regional date separator.
std::vector<std::string> ReportQuerySql(TDateTime fromDate, TDateTime toDate);

// The usage export query; its parameters pstart and pend are set as date-time values.
std::vector<std::string> ExportQuerySql();

} // namespace ClubTables
