// Table files held by another program: the sqlite3 shell, a separate process, takes a
// write lock and changes rows without committing. A query then waits a bounded time and
// fails naming the table; once the other program is gone the rows are all still there,
// whether it finished or was killed half-way.
#include "tests/club/ClubFixture.h"

#include "database/DatabaseError.h"
#include "database/Query.h"
#include "database/Session.h"

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

// True while another connection holds the file's write lock.
bool IsWriteLocked(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const int code =
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return code == SQLITE_BUSY;
}

std::vector<std::string> LeadIds(TQuery& query) {
    std::vector<std::string> ids;
    query.Open();
    for (; !query.Eof(); query.Next())
        ids.push_back(query.FieldByName("leadid").AsString());
    query.Close();
    return ids;
}

class TLockedTable : public testing::TestWithParam<bool> {};

TEST_P(TLockedTable, QueryWaitsThenNamesTheTableAndNoRowIsLost) {
    const bool killed = GetParam();
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    TClubFixture club;
    CreateVisitTables(club);
    Session().SetLockWait(std::chrono::milliseconds(300));
    TQuery query;
    query.SetDatabaseName(club.Alias());
    query.SQL() = {"select c.leadid from ckusage c order by c.leadid"};
    const std::vector<std::string> rows = LeadIds(query);
    ASSERT_EQ(rows.size(), 5u);

    QProcess other;
    other.start(shell, {QString::fromStdString(club.TableFile("ckusage").string())});
    ASSERT_TRUE(other.waitForStarted());
    other.write("BEGIN EXCLUSIVE;\nDELETE FROM ckusage;\nINSERT INTO ckusage VALUES (7, 1);\n");
    other.waitForBytesWritten(5000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsWriteLocked(club.TableFile("ckusage")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(IsWriteLocked(club.TableFile("ckusage"))) << "the shell took no lock";

    try {
        query.Open();
        ADD_FAILURE() << "a query read a table that another program is changing";
    } catch (const EDatabaseError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("table ckusage"), std::string::npos) << message;
        EXPECT_NE(message.find("locked by another program"), std::string::npos) << message;
    }

    if (killed) {
        other.kill();
    } else {
        other.write("ROLLBACK;\n.quit\n");
        other.waitForBytesWritten(5000);
        other.closeWriteChannel();
    }
    ASSERT_TRUE(other.waitForFinished(10000));
    try {
        EXPECT_EQ(LeadIds(query), rows);
    } catch (const EDatabaseError& error) {
        // A read-only reader cannot undo what a killed writer left; it must say so.
        ASSERT_TRUE(killed) << error.what();
        EXPECT_NE(std::string(error.what()).find("table ckusage"), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, TLockedTable, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Killed" : "Finished";
                         });

} // namespace
