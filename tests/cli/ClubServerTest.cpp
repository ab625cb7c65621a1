/*
 * Tests the clubdb tool's import and copy-to-server commands by running it in-process and checking
 * its exit status, printed text and the tables afterwards. ClubDb captures the status and both
 * output streams. Rows reads tables back through the query engine on the club alias, so the same
 * checks work on table files and on a server. The import test runs once per backend. The copy test
 * needs a test server. Each test runs its commands in order, because later steps compare against
 * rows saved by earlier ones.
 */
#include "cli/ClubDbCommand.h"
#include "cli/ClubDemo.h"
#include "club/ClubTables.h"
#include "database/Query.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "tests/report/ReportClub.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDates.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Status is RunClubDb's return value: these tests expect 0 on success and 1 on a refusal or a bad
// input file.
struct TClubDbRun {
    int Status;
    std::string Out, Err;
};

TClubDbRun ClubDb(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // Both streams are captured into strings so tests can search the messages with find.
    const int status = RunClubDb(args, out, err);
    return {status, out.str(), err.str()};
}

// Every row of a statement in the local SQL dialect on the club's alias, read through
// the engine (so on either backend), fields joined by "|".
std::vector<std::string> Rows(const std::vector<std::string>& sql) {
    TQuery query;
    query.SetDatabaseName(ClubTables::AliasName);
    query.SQL() = sql;
    query.Open();
    std::vector<std::string> rows;
    // A field with no value comes out empty, so a check-in with no matching lead reads
    // "||||||2/1/2026 07:30:00".
    for (; !query.Eof(); query.Next()) {
        std::string row;
        for (int i = 0; i < query.FieldCount(); ++i)
            row += (i ? "|" : "") + query.Fields(i).AsString();
        rows.push_back(row);
    }
    return rows;
}

// The left join keeps check-ins whose leadid matches no lead. Ordering by timestamp and then
// leadid makes whole-vector comparisons stable.
const std::vector<std::string> Visits = {
    "select l.leadno, l.memberno, l.firstname, l.lastname, l.blue, l.fitnessenrolled,",
    "c.\"Timestamp\" from ckusage c left join lead l on c.leadid = l.leadno",
    "order by c.\"Timestamp\", c.leadid"};

class ClubImportOnBackends : public testing::TestWithParam<TClubBackend> {
protected:
    void SetUp() override { SKIP_UNLESS_BACKEND_RUNS(GetParam()); }
};

} // namespace

// The empty prefix and BackendName give one instance per backend, named after it.
INSTANTIATE_TEST_SUITE_P(, ClubImportOnBackends,
                         testing::Values(TClubBackend::TableFiles, TClubBackend::Server),
                         [](const auto& info) { return BackendName(info.param); });

// clubdb import writes where the alias says, with the same checks and all or nothing.
TEST_P(ClubImportOnBackends, ImportsIntoTheAliasTablesAllOrNothing) {
    // The tables must exist before the import, which writes into them.
    const TClubFixture club(ClubTables::AliasName, GetParam());
    club.CreateTables();
    // The CSV files sit beside the data directory, not in it.
    const fs::path members = club.DataDir().parent_path() / "members.csv";
    const fs::path checkIns = club.DataDir().parent_path() / "checkins.csv";
    // Columns in a different order from the table, a quoted comma, a tab inside quotes, non-ASCII
    // names, and fitnessenrolled as "yes", empty and "FALSE". The expected rows below show "yes"
    // read as True and "FALSE" as False.
    WriteFileBytes(members, "memberno,leadno,lastname,firstname,fitnessenrolled,blue\n"
                            "100001,1,\"O'Brien, Jr.\",Zoë,yes,NV1\n"
                            "100002,2,\"Tab\there\",Ann,,\n"
                            "100003,3,Peña,José,FALSE,\n");
    TClubDbRun run = ClubDb({"import", "members", members.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The success message names the destination: the server host, or the lead.db file under the
    // data directory.
    const std::string where = GetParam() == TClubBackend::Server
                                  ? "into table lead on server \"" + club.Server().Address().Host
                                  : "into " + (club.DataDir() / "lead.db").string();
    EXPECT_NE(run.Out.find("3 members imported " + where), std::string::npos) << run.Out;

    // Three timestamp forms: date and time, date only, and ISO with "T" and no seconds. Leadid 9
    // has no member.
    WriteFileBytes(checkIns, "leadid,timestamp\n1,2026-01-31 18:05:00\n3,2026-01-31\n"
                             "9,2026-02-01T07:30\n");
    run = ClubDb({"import", "checkins", checkIns.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The rows are ordered by time. Lead 3 at 1/31 midnight comes first, then lead 1 at 18:05,
    // then lead 9 on 2/1 with empty member fields. Member 2 has no check-in, so it has no row.
    const std::vector<std::string> expected = {
        "3|100003|José|Peña||False|1/31/2026",
        "1|100001|Zoë|O'Brien, Jr.|NV1|True|1/31/2026 18:05:00", "||||||2/1/2026 07:30:00"};
    EXPECT_EQ(Rows(Visits), expected);

    // Again: the check-ins are skipped, the members replaced.
    run = ClubDb({"import", "checkins", checkIns.string()});
    // Re-importing the same file adds nothing, and all three rows are reported as skipped.
    EXPECT_NE(run.Out.find("0 check-ins imported"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("(3 already there were skipped)"), std::string::npos) << run.Out;
    // The new file gives only leadno, memberno and firstname. The lastname that comes back is
    // empty rather than "Peña", so the whole row is replaced, not merged.
    WriteFileBytes(members, "leadno,memberno,firstname\n3,200003,Josée\n");
    run = ClubDb({"import", "members", members.string()});
    EXPECT_NE(run.Out.find("(1 replaced members already there)"), std::string::npos) << run.Out;
    EXPECT_EQ(Rows({"select memberno, firstname, lastname from lead where leadno = 3"}),
              std::vector<std::string>{"200003|Josée|"});

    // A bad row late in a file leaves every table as it was.
    const std::vector<std::string> before = Rows(Visits);
    WriteFileBytes(members, "leadno,memberno\n4,400\n5,500\nfive,600\n");
    run = ClubDb({"import", "members", members.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("line 4: leadno \"five\""), std::string::npos) << run.Err;
    // The first row is valid and the second has month 13. The unchanged Visits rows show that
    // neither row was kept.
    WriteFileBytes(checkIns, "leadid,timestamp\n4,2026-03-01\n4,2026-13-01\n");
    run = ClubDb({"import", "checkins", checkIns.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Rows(Visits), before);
    EXPECT_EQ(Rows({"select leadno from lead order by leadno"}),
              (std::vector<std::string>{"1", "2", "3"}));
}

// A file club moves to a server: the same rows there, the alias switched, the table files
// left as a backup, and a second copy refused.
TEST(ClubCopyToServer, CopiesAFileClubSwitchesTheAliasAndKeepsTheFiles) {
    // This test needs a reachable test server and is skipped without one.
    if (!TestServer())
        GTEST_SKIP() << NoTestServer;
    const TTestDatabase database;
    TTempDir dir;
    // Points the engine configuration at the temporary directory, where the alias switch below
    // gets written.
    const TScopedEnv config("TARVELLO_ENGINE_CFG", (dir / "engine.cfg").string());
    TFixedClock clock(46100.6);
    // The output checked below reports these options as 60 members and 3000 check-ins.
    CreateDemoClub(dir / "club", TDemoOptions{60, 3000, 9, {}});
    const fs::path data = dir / "club" / "Data";
    const std::vector<std::string> everything = {
        "select l.leadno, l.memberno, l.firstname, l.lastname, l.blue, l.fitnessenrolled,",
        "c.leadid, c.\"Timestamp\" from ckusage c left join lead l on c.leadid = l.leadno",
        "order by c.\"Timestamp\", c.leadid"};
    // Rows read from the table files before the copy are the reference for every later comparison.
    const std::vector<std::string> onFiles = Rows(everything);
    const std::vector<std::string> membersOnFiles = Rows({"select * from lead order by leadno"});
    ASSERT_EQ(onFiles.size(), 3000u);
    // The raw bytes of the three table files, used to show the copy leaves them byte for byte as
    // they were.
    std::map<std::string, std::string> files;
    for (const char* table : {"lead.db", "ckusage.db", "user.db"})
        files[table] = ReadFileBytes(data / table);

    TClubDbRun run = ClubDb({"copy-to-server", database.ConnInfo()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("60 members, 3000 check-ins, 2 users"), std::string::npos) << run.Out;
    // After the copy the alias has a server entry for the test database, and its path still names
    // the old data directory.
    ASSERT_TRUE(Session().AliasServer(ClubTables::AliasName));
    EXPECT_EQ(Session().AliasServer(ClubTables::AliasName)->Database, database.Address().Database);
    EXPECT_EQ(Session().AliasPath(ClubTables::AliasName), data.string());
    EXPECT_EQ(Rows(everything), onFiles);
    EXPECT_EQ(Rows({"select * from lead order by leadno"}), membersOnFiles);
    for (const auto& [table, bytes] : files)
        EXPECT_TRUE(ReadFileBytes(data / table) == bytes) << table;

    // Once on the server, the alias has no table files to copy; a server with a club is
    // refused, and keeps its club as it was.
    run = ClubDb({"copy-to-server", database.ConnInfo()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("points at a server already"), std::string::npos) << run.Err;
    // Naming the files with --data is still refused, because the server already has the club.
    run = ClubDb({"copy-to-server", database.ConnInfo(), "--data", data.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("already holds the club table"), std::string::npos) << run.Err;
    EXPECT_EQ(Rows(everything), onFiles);

    // A server that cannot be reached: named, status 1, nothing changed.
    run = ClubDb({"demo", (dir / "other").string(), "--server",
                  "host=" + database.Address().Host + " port=1 dbname=x"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Cannot connect to the club's database server \"" +
                           database.Address().Host + ":1\""),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(Rows(everything), onFiles);
}
