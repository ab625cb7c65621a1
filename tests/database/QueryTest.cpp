/*
 * Tests TQuery through the shared Session against fixture clubs. The parameterised tests run the
 * same data checks on table files and on a server club, skipping the server run when no test
 * server exists. The other tests use table files only. They check table-name case, error messages
 * that name the missing file, table, field and position, damaged files, bounded waits on locked
 * tables, and that no statement text can change a file. ErrorOf opens a query that must fail and
 * checks that the query stays inactive.
 */
#include "database/Query.h"
#include "database/DatabaseError.h"
#include "database/Session.h"
#include "tests/club/ClubFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Returns the error message. If the query opens instead, it records a failure and returns "", so
// any following ExpectContains also fails.
std::string ErrorOf(TQuery& query) {
    try {
        query.Open();
    } catch (const EDatabaseError& error) {
        EXPECT_FALSE(query.Active());
        return error.what();
    }
    ADD_FAILURE() << "the query opened";
    return {};
}

void ExpectContains(const std::string& text, const std::string& part) {
    EXPECT_NE(text.find(part), std::string::npos) << text << "\n lacks: " << part;
}

// The data tests run on the table files and on a server club alike.
class QueryOnBackends : public testing::TestWithParam<TClubBackend> {
protected:
    // The skip happens before any fixture is built, so TTestDatabase never throws for want of a
    // server.
    void SetUp() override { SKIP_UNLESS_BACKEND_RUNS(GetParam()); }
};

} // namespace

// The empty prefix and BackendName give names such as
// "QueryOnBackends.ReadsRowsFieldsAndStartsAgainWhenReopened/Server".
INSTANTIATE_TEST_SUITE_P(, QueryOnBackends,
                         testing::Values(TClubBackend::TableFiles, TClubBackend::Server),
                         [](const auto& info) { return BackendName(info.param); });

TEST_P(QueryOnBackends, ReadsRowsFieldsAndStartsAgainWhenReopened) {
    TClubFixture club("diDerAvIvoz", GetParam());
    CreateVisitTables(club);
    TQuery query;
    // The alias is written in upper case, so its lookup must ignore case.
    query.SetDatabaseName("DIDERAVIVOZ");
    query.SQL().push_back(
        "select l.memberno, l.lastname, l.blue, l.fitnessenrolled, c.\"Timestamp\"");
    query.SQL().push_back("from ckusage c join lead l on c.leadid = l.leadno order by c.Timestamp");
    query.Open();
    ASSERT_EQ(query.FieldCount(), 5);
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next())
        rows.push_back(query.FieldByName("MEMBERNO").AsString() + "|" +
                       query.FieldByName("lastname").AsString() + "|" +
                       query.FieldByName("blue").AsString() + "|" +
                       query.FieldByName("fitnessenrolled").AsString() + "|" +
                       query.FieldByName("timestamp").AsString());
    // Rows are ordered by day count: 46023.25 prints with a time of 06:00 (a quarter day), while
    // the whole day 46024.0 prints no time. Lead 2's NULL blue is empty text, and lead 9 has no
    // lead row, so four rows come back.
    EXPECT_EQ(rows, (std::vector<std::string>{"1001|O'Neil|NV1|True|1/1/2026 06:00:00",
                                              "1002|Berg||False|1/1/2026 12:00:00",
                                              "1001|O'Neil|NV1|True|1/2/2026",
                                              "1003|Nuñez, Jr.|NV3|True|1/3/2026 18:00:00"}));
    // After the loop the query is at Eof, and reading a field there throws.
    EXPECT_THROW(query.FieldByName("memberno").AsString(), EDatabaseError); // past the end

    query.First();
    // AsDateTime gives the stored day count unchanged.
    EXPECT_DOUBLE_EQ(query.FieldByName("Timestamp").AsDateTime(), 46023.25);
    EXPECT_TRUE(query.FieldByName("blue").IsNull() == false);
    query.Next();
    // The second row is lead 2, whose blue is NULL.
    EXPECT_TRUE(query.FieldByName("blue").IsNull());
    // Back to the first row, also when First comes twice or right after Next.
    query.First();
    query.First();
    EXPECT_DOUBLE_EQ(query.FieldByName("Timestamp").AsDateTime(), 46023.25);
    query.Next();
    query.First();
    EXPECT_DOUBLE_EQ(query.FieldByName("Timestamp").AsDateTime(), 46023.25);
    query.Close();
    EXPECT_FALSE(query.Active());
    // Reopening starts again at the first row.
    query.Open();
    EXPECT_EQ(query.FieldByName("memberno").AsString(), "1001");
    EXPECT_THROW(query.FieldByName("membrno"), EDatabaseError);
}

TEST_P(QueryOnBackends, TakesDateTimeParametersByNameWithoutRegardToCase) {
    TClubFixture club("diDerAvIvoz", GetParam());
    CreateVisitTables(club);
    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select c.leadid from ckusage c",
                   "where c.Timestamp >= :PStart and c.Timestamp <= :pend", "order by 1"};
    // A parameter name absent from the SQL throws at lookup, not at Open.
    EXPECT_THROW(query.ParamByName("pfinish"), EDatabaseError);
    query.ParamByName("pstart").SetAsDateTime(46023.5);
    // Opening with one parameter unset fails, and the message spells the name as the SQL does.
    ExpectContains(ErrorOf(query), "\":pend\" has no value");
    query.ParamByName("PEND").SetAsDateTime(46024);
    query.Open();
    std::vector<std::string> leads;
    for (; !query.Eof(); query.Next())
        leads.push_back(query.FieldByName("leadid").AsString());
    // The range 46023.5 to 46024 is inclusive. It takes leads 2 and 9 at 46023.5 and lead 1 at
    // 46024.0, and excludes 46023.25 and 46025.75. "order by 1" gives the order 1, 2, 9.
    EXPECT_EQ(leads, (std::vector<std::string>{"1", "2", "9"}));
}

TEST(Query, FindsTableFilesWhateverTheCaseOfTheirNames) {
    TClubFixture club;
    CreateVisitTables(club);
    // The file name is now upper case while the query writes "Lead", so the lookup must ignore
    // case in both.
    std::filesystem::rename(club.TableFile("lead"), club.DataDir() / "LEAD.DB");
    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select memberno from Lead where leadno = 3"};
    query.Open();
    EXPECT_EQ(query.FieldByName("memberno").AsString(), "1003");
}

TEST(Query, MissingFilesTablesAndFieldsAreReportedWithTheirNames) {
    TClubFixture club;
    CreateVisitTables(club);
    TQuery query;
    query.SetDatabaseName(club.Alias());

    query.SQL() = {"select u.name from users u"};
    std::string message = ErrorOf(query);
    ExpectContains(message, "\"users.db\" not found");
    ExpectContains(message, club.DataDir().string());
    // Column 20 is where "users" starts in "select u.name from users u".
    ExpectContains(message, "line 1, column 20");

    club.Exec("other", "CREATE TABLE other (x INTEGER)");
    // A file named users.db now exists but holds only the table "other".
    std::filesystem::rename(club.TableFile("other"), club.DataDir() / "users.db");
    ExpectContains(ErrorOf(query), "holds no table users");

    query.SQL() = {"select c.leadid, c.visitor from ckusage c"};
    ExpectContains(ErrorOf(query), "field \"visitor\" not found in table ckusage");

    std::filesystem::remove_all(club.DataDir());
    // Removing the whole data directory leaves the alias pointing at a directory that does not
    // exist.
    ExpectContains(ErrorOf(query), "does not exist");
}

TEST(Query, DamagedTableFilesAreNamed) {
    TClubFixture club;
    CreateVisitTables(club);
    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select l.memberno from ckusage c join lead l on c.leadid = l.leadno"};

    const std::string good = ReadFileBytes(club.TableFile("lead"));
    // 4096 bytes of 'x' are not a valid SQLite header.
    WriteFileBytes(club.TableFile("lead"), std::string(4096, 'x'));
    std::string message = ErrorOf(query);
    ExpectContains(message, "table lead");
    ExpectContains(message, "damaged");

    // The header survives but the pages are gone.
    WriteFileBytes(club.TableFile("lead"), good.substr(0, 100));
    // A 100-byte file keeps the SQLite header, which is 100 bytes long, but no pages.
    message = ErrorOf(query);
    ExpectContains(message, "lead");
    ExpectContains(message, "damaged");
}

TEST(Query, WaitsABoundedTimeForALockedTableThenNamesIt) {
    TClubFixture club;
    CreateVisitTables(club);
    Session().SetLockWait(std::chrono::milliseconds(200));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(club.TableFile("ckusage").c_str(), &writer), SQLITE_OK);
    // The writer is in the same process but on its own connection, and the exclusive lock stops
    // every reader.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select l.memberno from lead l join ckusage c on c.leadid = l.leadno"};
    const std::string message = ErrorOf(query);
    // The query names lead first, yet the message must name ckusage, the table that is locked.
    ExpectContains(message, "table ckusage");
    ExpectContains(message, "locked by another program");

    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Once the lock is released, the same query object opens normally.
    query.Open();
    EXPECT_FALSE(query.Eof());
}

TEST(Query, NeverChangesATableFile) {
    TClubFixture club;
    CreateVisitTables(club);
    const std::string before = ReadFileBytes(club.TableFile("lead"));
    TQuery query;
    query.SetDatabaseName(club.Alias());
    // A plain insert, and selects followed by a second statement that deletes or drops, must all
    // be refused.
    for (const char* text :
         {"insert into lead (leadno) values (5)", "select * from lead; delete from lead",
          "select * from lead where leadno = 1; drop table lead"}) {
        query.SQL() = {text};
        EXPECT_THROW(query.Open(), EDatabaseError) << text;
    }
    // A byte comparison proves that even the refused statements left the file untouched.
    EXPECT_EQ(ReadFileBytes(club.TableFile("lead")), before);
}
