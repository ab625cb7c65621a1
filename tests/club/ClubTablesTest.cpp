#include "club/ClubTables.h"
#include "database/Query.h"
#include "platform/RegionalSettings.h"
#include "tests/club/ClubFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr TDateTime Jan1 = 46023; // 1 January 2026
constexpr TDateTime Jan31 = 46053;
const TDateTime OneSecond = EncodeTime(0, 0, 1);

class TScopedDateSeparator {
public:
    explicit TScopedDateSeparator(char separator) : FSaved(Regional().DateSeparator) {
        Regional().DateSeparator = separator;
    }
    ~TScopedDateSeparator() { Regional().DateSeparator = FSaved; }

private:
    char FSaved;
};

// A club made with the tables' own definitions: an enrolled member with check-ins on both
// edges of January 2026, a member not enrolled, one whose enrolment was never filled in,
// and a check-in of a member who is no longer in the lead table.
void CreateEdgeClub(const TClubFixture& club) {
    for (const ClubTables::TTableDefinition& table : ClubTables::Definitions())
        club.Exec(table.Name, table.CreateSql);
    club.Exec("lead", {"INSERT INTO lead VALUES (1, '200', 'Zoë', 'D''Angelo', 'NV2', 1)",
                       "INSERT INTO lead VALUES (2, '100', 'Ann', 'Smith, Jr.', NULL, 1)",
                       "INSERT INTO lead VALUES (3, '150', 'Not', 'Enrolled', 'NV3', 0)",
                       "INSERT INTO lead VALUES (4, '160', 'Never', 'Filled', 'NV4', NULL)"});
    std::vector<std::string> checkIns;
    auto add = [&](int lead, TDateTime when) {
        char value[64];
        std::snprintf(value, sizeof value, "%.17g", when);
        checkIns.push_back("INSERT INTO ckusage VALUES (" + std::to_string(lead) + ", " + value +
                           ")");
    };
    add(1, Jan1 - OneSecond);  // 31 December 23:59:59: before the range
    add(1, Jan1);              // the from-date at 00:00:00
    add(1, Jan31);             // the to-date at exactly 00:00:00: in the range
    add(1, Jan31 + OneSecond); // later on the to-date: not in the range
    add(2, Jan1 + 0.5);
    add(2, Jan31 - OneSecond);
    for (int lead : {3, 4, 99}) // not enrolled, enrolment empty, no such member
        add(lead, Jan1 + 0.5);
    club.Exec("ckusage", checkIns);
}

std::vector<std::string> Rows(TQuery& query) {
    std::vector<std::string> rows;
    for (query.Open(); !query.Eof(); query.Next())
        rows.push_back(
            query.FieldByName("memberno").AsString() + "|" + query.FieldByName("blue").AsString() +
            "|" + query.FieldByName("firstname").AsString() + "|" +
            query.FieldByName("lastname").AsString() + "|" +
            FormatDateTime("mm'/'dd'/'yyyy hh:nn:ss", query.FieldByName("Timestamp").AsDateTime()));
    query.Close();
    return rows;
}

// The order of one member's check-ins among themselves is the engine's, so compare them
// sorted; members come in member-number order.
std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

const std::vector<std::string> JanuaryRows = {
    "100||Ann|Smith, Jr.|01/01/2026 12:00:00",
    "100||Ann|Smith, Jr.|01/30/2026 23:59:59",
    "200|NV2|Zoë|D'Angelo|01/01/2026 00:00:00",
    "200|NV2|Zoë|D'Angelo|01/31/2026 00:00:00",
};

} // namespace

TEST(ClubTables, ReportQueryWritesTheDatesWithTheRegionalSeparator) {
    const std::vector<std::string> expected = {
        "select lead.memberno,lead.blue,lead.firstname,lead.lastname,c.\"Timestamp\" from ckusage "
        "c",
        "join lead l on c.leadid = l.leadno",
        "and c.\"timestamp\" >= \"01-01-2026\" and c.\"timestamp\" <= \"01-31-2026\"",
        "where l.fitnessenrolled = \"True\"", "order by l.memberno"};
    TScopedDateSeparator dash('-');
    EXPECT_EQ(ClubTables::ReportQuerySql(Jan1 + 0.75, Jan31), expected);
    EXPECT_EQ(ClubTables::ExportQuerySql(),
              (std::vector<std::string>{
                  "select lead.memberno,lead.firstname,lead.lastname,lead.blue,c.\"Timestamp\" "
                  "from ckusage c",
                  "join lead l on c.leadid = l.leadno",
                  "and c.\"timestamp\" >= :pstart and c.\"timestamp\" <= :pend",
                  "where l.fitnessenrolled = \"True\"", "order by l.memberno"}));
}

TEST(ClubTables, BothQueriesSelectEnrolledMembersCheckInsUpToTheToDatesMidnight) {
    TClubFixture club(ClubTables::AliasName);
    CreateEdgeClub(club);
    for (const char separator : {'/', '-', '.'}) {
        TScopedDateSeparator regional(separator);
        TQuery report;
        report.SetDatabaseName("diDeravivoz");
        report.SQL() = ClubTables::ReportQuerySql(Jan1, Jan31);
        const std::vector<std::string> rows = Rows(report);
        EXPECT_EQ(Sorted(rows), JanuaryRows) << separator;
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                   [](const std::string& a, const std::string& b) {
                                       return a.substr(0, 3) < b.substr(0, 3);
                                   }));
    }
    TQuery usage;
    usage.SetDatabaseName("diDeravIvoz");
    usage.SQL() = ClubTables::ExportQuerySql();
    usage.ParamByName("pstart").SetAsDateTime(Jan1);
    usage.ParamByName("pend").SetAsDateTime(Jan31);
    EXPECT_EQ(Sorted(Rows(usage)), JanuaryRows);
}
