/*
 * Tests failures specific to server clubs. The ServerClub fixture skips when no test server exists
 * and otherwise builds a server club with the visit tables. Repoint re-registers the alias at a
 * wrong address to produce connection faults. ErrorOfOpening expects Open to fail within fifteen
 * seconds and leave the query inactive, and the tests check that each message names the server.
 */
#include "database/DatabaseError.h"
#include "database/Query.h"
#include "database/Session.h"
#include "tests/club/ClubFixture.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

class ServerClub : public testing::Test {
protected:
    // Skips before building the club, since its TTestDatabase would throw without a server.
    void SetUp() override {
        if (!TestServer())
            GTEST_SKIP() << NoTestServer;
        FClub = std::make_unique<TClubFixture>("diDerAvIvoz", TClubBackend::Server);
        CreateVisitTables(*FClub);
    }

    // Points the club's alias elsewhere on the server, or at another server.
    void Repoint(const TServerAddress& address) const {
        // Registering the same alias name again makes later queries use the new address.
        Session().AddServerAlias(FClub->Alias(), FClub->DataDir().string(), address);
    }

    std::string ErrorOfOpening(const std::vector<std::string>& sql) const {
        TQuery query;
        query.SetDatabaseName(FClub->Alias());
        query.SQL() = sql;
        const auto start = std::chrono::steady_clock::now();
        try {
            query.Open();
        } catch (const EDatabaseError& error) {
            EXPECT_FALSE(query.Active());
            // The bound keeps connection timeouts from hanging a test.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
            return error.what();
        }
        ADD_FAILURE() << "the query opened";
        return {};
    }

    std::unique_ptr<TClubFixture> FClub;
};

const std::vector<std::string> MemberQuery = {"select memberno from lead order by memberno"};

void ExpectContains(const std::string& text, const std::string& part) {
    EXPECT_NE(text.find(part), std::string::npos) << text << "\n lacks: " << part;
}

} // namespace

TEST_F(ServerClub, EveryPassOfAnOpenQueryReadsTheSameSnapshot) {
    TQuery query;
    query.SetDatabaseName(FClub->Alias());
    query.SQL() = {"select c.leadid from ckusage c join lead l on c.leadid = l.leadno",
                   "where l.fitnessenrolled = \"True\""};
    query.Open();
    auto count = [&query] {
        int rows = 0;
        for (query.First(); !query.Eof(); query.Next())
            ++rows;
        return rows;
    };
    // Leads 1 and 3 are enrolled, and lead 1 has two visits and lead 3 one, so the count is 3.
    EXPECT_EQ(count(), 3);
    // A check-in arrives while the report is between passes.
    FClub->Exec("ckusage", "INSERT INTO ckusage VALUES (1, 46030.5)");
    // First goes back over the rows already read, so the new visit is not seen.
    EXPECT_EQ(count(), 3);
    query.Close();
    query.Open();
    // Only a fresh Open sees the fourth row.
    EXPECT_EQ(count(), 4);
}

TEST_F(ServerClub, FaultsNameTheServerAndComeWithinSeconds) {
    const TServerAddress good = FClub->Server().Address();
    struct TCase {
        const char* What;
        TServerAddress Address;
        const char* Said;
    };
    TServerAddress down = good, refused = good, noDatabase = good;
    down.Port = "1"; // nothing listens there
    refused.User = "vitalstep_refused";
    noDatabase.Database = "vitalstep_no_such_club";
    const TCase cases[] = {
        {"server down", down, ":1\""},
        {"refused user", refused, "vitalstep_refused"},
        {"no such database", noDatabase, "vitalstep_no_such_club"},
    };
    for (const TCase& fault : cases) {
        SCOPED_TRACE(fault.What);
        Repoint(fault.Address);
        const std::string error = ErrorOfOpening(MemberQuery);
        // Each case keeps the good host, so every message must still name it, even for a refused
        // user or a missing database.
        ExpectContains(error, "Cannot connect to the club's database server \"" + good.Host);
        ExpectContains(error, fault.Said);
    }
}

TEST_F(ServerClub, AMissingTableIsNamedWithTheServer) {
    // For a server club the table argument is ignored and the statement runs on the database.
    FClub->Exec("lead", "DROP TABLE lead");
    const std::string error = ErrorOfOpening(MemberQuery);
    ExpectContains(error, "Table lead not found on the club's database server \"" +
                              FClub->Server().Address().Host);
    ExpectContains(error, FClub->Server().Address().Database);
}

TEST_F(ServerClub, AServerThatGoesAwayMidQueryIsAnErrorNamingIt) {
    // More rows than come in one batch, so reading on needs the server again.
    FClub->Exec("ckusage", "INSERT INTO ckusage SELECT 1, 46100 + g / 100000.0 "
                           "FROM generate_series(1, 10000) g");
    TQuery query;
    query.SetDatabaseName(FClub->Alias());
    query.SQL() = {"select c.leadid from ckusage c"};
    query.Open();
    // The first batch is already being read when the server connections are cut.
    query.Next();
    // Ends the other connections to this database whose application name matches, while
    // pg_backend_pid spares this admin connection.
    FClub->Server().QueryValue("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                               "WHERE application_name = 'vitalstep' AND datname = "
                               "current_database() AND pid <> pg_backend_pid()");
    try {
        // 20000 steps is more than the row count, so reaching Eof without an error counts as a
        // failure.
        for (int rows = 0; rows < 20000 && !query.Eof(); ++rows)
            query.Next();
        ADD_FAILURE() << "the rows went on";
    } catch (const EDatabaseError& error) {
        ExpectContains(error.what(),
                       "The club's database server \"" + FClub->Server().Address().Host);
        ExpectContains(error.what(), "went away");
    }
    // The error must leave the query closed.
    EXPECT_FALSE(query.Active());
}
