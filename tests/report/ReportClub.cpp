/*
 * Builds the report tests' club. The constructor creates the club tables through TClubFixture and
 * writes a DAD.INI that names the club and can register this machine as a workstation. Members and
 * visits are added as SQL through the fixture. CountVisits gives a count that does not depend on
 * the tool's query, asking the server's SQL or opening the table files directly with SQLite.
 */
#include "ReportClub.h"

#include "club/ClubTables.h"
#include "config/WorkstationRegistration.h"
#include "database/EngineConfig.h"
#include "platform/MachineIdentifier.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

std::string Quoted(const std::string& text) {
    std::string result = "'";
    // Doubling each single quote makes any text an SQL string literal: it's becomes 'it''s'.
    for (const char c : text)
        result += c == '\'' ? std::string("''") : std::string(1, c);
    return result + "'";
}

std::string Number(double value) {
    char text[40];
    // With 17 significant digits a double round-trips, so the time stored for a visit and a bound
    // compared with it are the same value; 0.5 still prints as 0.5.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

TReportClub::TReportClub(const std::string& clubName, bool registered, TClubBackend backend)
    : FTables(ClubTables::AliasName, backend) {
    FTables.CreateTables();
    std::filesystem::create_directory(ConfigDir());
    std::string ini = "[General]\nClubName=" + clubName + "\n\n[WorkStations]\n";
    if (registered)
        ini += MachineKey(MachineIdentifier()) + "=Front_Desk\n";
    WriteFileBytes(ConfigDir() / "DAD.INI", ini);
}

void TReportClub::SetClubDbEngineSettings() const {
    const TEngineConfig config;
    config.AddValue("\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE");
    config.AddValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "8192");
    config.AddValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR", FTables.Root().string());
}

void TReportClub::AddMember(int leadno, const std::string& memberno, const std::string& firstName,
                            const std::string& lastName, const std::string& blue,
                            bool enrolled) const {
    FTables.Exec("lead", "INSERT INTO lead VALUES (" + std::to_string(leadno) + ", " +
                             Quoted(memberno) + ", " + Quoted(firstName) + ", " + Quoted(lastName) +
                             ", " + Quoted(blue) + ", " + (enrolled ? "TRUE" : "FALSE") + ")");
}

void TReportClub::AddVisit(int leadid, TDateTime when) const {
    AddVisits(leadid, {when});
}

void TReportClub::AddVisits(int leadid, const std::vector<TDateTime>& times) const {
    // BEGIN and COMMIT wrap all the inserts in one transaction, so many visits cost one commit
    // instead of one per row.
    std::vector<std::string> statements{"BEGIN"};
    for (const TDateTime when : times)
        statements.push_back("INSERT INTO ckusage VALUES (" + std::to_string(leadid) + ", " +
                             Number(when) + ")");
    statements.push_back("COMMIT");
    FTables.Exec("ckusage", statements);
}

int TReportClub::CountVisits(TDateTime fromDate, TDateTime toDate) const {
    // The server's SQL quotes the Timestamp column and treats fitnessenrolled as a boolean, where
    // the table file compares it with 1.
    if (FTables.Backend() == TClubBackend::Server)
        return std::stoi(FTables.Server().QueryValue(
            "SELECT count(*) FROM ckusage c JOIN lead m ON c.leadid = m.leadno WHERE "
            "m.fitnessenrolled AND c.\"Timestamp\" >= " +
            Number(fromDate) + " AND c.\"Timestamp\" <= " + Number(toDate)));
    sqlite3* db = nullptr;
    // EXPECT rather than ASSERT because ASSERT cannot return from a function returning int; a
    // failure is reported and the count falls to -1.
    EXPECT_EQ(sqlite3_open(FTables.TableFile("ckusage").c_str(), &db), SQLITE_OK);
    // The lead table has its own file, so it is attached under the name l for the join.
    const std::string attach = "ATTACH " + Quoted(FTables.TableFile("lead").string()) + " AS l";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string sql = "SELECT count(*) FROM ckusage c JOIN l.lead m ON c.leadid = m.leadno "
                            "WHERE m.fitnessenrolled = 1 AND c.Timestamp >= " +
                            Number(fromDate) + " AND c.Timestamp <= " + Number(toDate);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    int count = -1;
    // The count stays -1 when prepare failed and left no statement, or when no row came back.
    if (statement && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

TDateTime MakeDate(int year, int month, int day) {
    TDateTime result = 0;
    // An impossible date is reported as a failure and gives 0, the first day.
    EXPECT_TRUE(TryEncodeDate(year, month, day, result));
    return result;
}

TDateTime MakeTime(int hour, int minute, int second) {
    return EncodeTime(hour, minute, second);
}
