/*
 * Checks the process-wide Session() that every test shares. It covers alias lookup that ignores
 * case and yields a PATH parameter, errors for unknown or PATH-less aliases, and a private
 * directory that may change only while no query is open and then becomes SQLite's temporary-file
 * directory.
 */
#include "database/Session.h"
#include "database/DatabaseError.h"
#include "database/Query.h"
#include "tests/club/ClubFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(Session, AliasesCompareWithoutCaseAndGiveTheirParameters) {
    TClubFixture club("diDerAvIvoz");
    EXPECT_EQ(Session().SessionName(), "Default");
    // The four spellings differ only in letter case; each must be found and yield the same single
    // PATH entry, the fixture's data directory.
    for (const char* spelling : {"diDerAvIvoz", "diDeravIvoz", "diDeravivoz", "DIDERAVIVOZ"}) {
        EXPECT_TRUE(Session().IsAlias(spelling)) << spelling;
        EXPECT_EQ(Session().GetAliasParams(spelling),
                  std::vector<std::string>{"PATH=" + club.DataDir().string()});
    }
    // A name one letter short is no alias, so a prefix never matches, and neither does the empty
    // name.
    EXPECT_FALSE(Session().IsAlias("diDerAvIvo"));
    EXPECT_FALSE(Session().IsAlias(""));

    // Registering again under another spelling moves the one alias, it adds no second.
    Session().AddStandardAlias("DIDERAVIVOZ", "/elsewhere");
    // The new path is read back through a third spelling.
    EXPECT_EQ(Session().AliasPath("diDeravivoz"), "/elsewhere");
    EXPECT_EQ(Session().Config().NodePaths().size(), 1u);
}

TEST(Session, UnknownAliasRaisesAnErrorNamingIt) {
    TClubFixture club;
    try {
        Session().GetAliasParams("clubX");
        FAIL() << "no error";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("\"clubX\""), std::string::npos) << error.what();
        // Besides the quoted alias, the message names the configuration file the alias was sought
        // in.
        EXPECT_NE(std::string(error.what()).find(club.ConfigFile().string()), std::string::npos);
    }
    TQuery query;
    query.SetDatabaseName("clubX");
    query.SQL() = {"select * from lead"};
    EXPECT_THROW(query.Open(), EDatabaseError);

    // An alias without a PATH cannot reach any table.
    Session().Config().AddValue("\\DATABASES\\nopath\\DB INFO\\;TYPE", "STANDARD");
    // A TYPE entry alone is enough for IsAlias, but AliasPath needs PATH and throws.
    EXPECT_TRUE(Session().IsAlias("nopath"));
    EXPECT_THROW(Session().AliasPath("nopath"), EDatabaseError);
}

TEST(Session, PrivateDirIsSetWhileClosedAndHoldsTheTemporaryFiles) {
    TClubFixture club;
    CreateVisitTables(club);
    const std::string privateDir = (club.DataDir().parent_path() / "private").string();
    std::filesystem::create_directory(privateDir);
    Session().SetPrivateDir(privateDir);
    EXPECT_EQ(Session().PrivateDir(), privateDir);

    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select c.leadid from ckusage c order by c.leadid"};
    query.Open();
    EXPECT_TRUE(Session().Active());
    EXPECT_THROW(Session().SetPrivateDir("/tmp"), EDatabaseError);

    // SQLite reports the directory it puts temporary files in.
    sqlite3* db = nullptr;
    // A fresh in-memory connection serves because SQLite keeps the temporary directory for the
    // whole process, so any connection reports what SetPrivateDir set.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA temp_store_directory", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), privateDir);
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // Closing the session closes its queries.
    Session().Close();
    EXPECT_FALSE(Session().Active());
    EXPECT_FALSE(query.Active());
    // Once closed, the session accepts the empty directory again, so later tests do not inherit
    // this one's.
    Session().SetPrivateDir("");
}
