/*
 * Checks that a club kept on the PostgreSQL test server reports exactly like the same club kept in
 * table files, and that server faults fail cleanly. The first test builds a demo club once per
 * backend, registers a workstation, runs the whole report command in text and PDF, and compares
 * the bytes of the two backends. The second test builds a one-member server club, points its alias
 * at one broken address after another, and checks the status, the error text, the time taken and
 * that no file was written. The fixture fixes the clock and supplies a temporary directory and
 * scripted user interface.
 */
#include "cli/ClubDemo.h"
#include "cli/WorkstationCommand.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/cli/CommandRun.h"
#include "tests/cli/WholeReportCommand.h"
#include "tests/report/ReportClub.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDates.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the in-process report command through RunCommand, which returns the status, standard output
// and error text of one run.
TCommandRun Report(const std::vector<std::string>& args) {
    return RunCommand(RunWholeReportCommand, args);
}

class ServerClubReport : public testing::Test {
protected:
    // Skipping here, before the test body runs, matters because TTestDatabase's constructor throws
    // when there is no test server.
    void SetUp() override {
        if (!TestServer())
            GTEST_SKIP() << NoTestServer;
    }

    // 19 March 2026 is also the last day of the first test's report range, so both clubs are built
    // and reported on that same fixed day.
    TFixedClock Clock{MakeDate(2026, 3, 19) + MakeTime(15, 0)};
    TTempDir Dir;
    TScopedScriptedUI UI;
};

} // namespace

// The same seed on the same day makes the same club on table files and on a server; the
// report and the export of one must be those of the other, byte for byte.
TEST_F(ServerClubReport, FileAndServerClubsOfOneSeedGiveTheSameBytes) {
    const TTestDatabase database;
    // Index 0 holds the table-file club's outputs and index 1 the server club's, since the bool
    // converts to 0 or 1; the key is the format name.
    std::map<std::string, std::string> outputs[2];
    for (const bool server : {false, true}) {
        const std::string name = server ? "server" : "files";
        // Each backend gets an engine configuration file of its own in the temporary directory,
        // named after the backend.
        const TScopedEnv config("TARVELLO_ENGINE_CFG", (Dir / (name + ".cfg")).string());
        // Both clubs get identical options; the only difference is Server, which is set to the
        // test database's connection string.
        TDemoOptions options{300, 20000, 5, {}};
        if (server)
            options.Server = database.ConnInfo();
        CreateDemoClub(Dir / name, options);
        std::ostringstream ignored;
        // The registration's messages go into a stream that is never read.
        RegisterThisWorkstation("Desk", ignored);
        for (const char* format : {"txt", "pdf"}) {
            const fs::path file = Dir / (name + "." + format);
            const TCommandRun run = Report({"--from", "1/1/2024", "--to", "3/19/2026", "--format",
                                            format, "-o", file.string()});
            // ASSERT ends the test at the first failed run, since comparing outputs after that
            // would be meaningless; the message names the backend and the format.
            ASSERT_EQ(run.Status, rcsDone) << name << " " << format << ": " << run.Err;
            outputs[server][format] = ReadFileBytes(file);
        }
    }
    // Every visit of 18 months: more rows than the server sends in one batch.
    const std::string& text = outputs[0]["txt"];
    // The line count is taken on the table-file text only; the equality check below then extends
    // it to the server's text.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5000);
    // The comparison is done with == inside EXPECT_TRUE, so a mismatch reports only the format
    // rather than printing both large outputs.
    for (const char* format : {"txt", "pdf"})
        EXPECT_TRUE(outputs[0][format] == outputs[1][format]) << format << " differs";
}

// Whatever goes wrong with the server, the command says which server (and which table),
// fails with status 1 within seconds, and writes nothing.
TEST_F(ServerClubReport, FaultsNameTheServerFailAndWriteNothing) {
    // A server club with one enrolled member and one check-in on 5 February 2026, inside the range
    // reported below.
    const TReportClub club(TClubBackend::Server);
    club.AddMember(1, "1001", "Ann", "O'Neil", "NV-001", true);
    club.AddVisit(1, MakeDate(2026, 2, 5) + MakeTime(7, 5, 9));
    // The working address, alias and data directory are kept so that each case can register the
    // alias again with its own address.
    const TServerAddress good = club.Tables().Server().Address();
    const std::string alias = club.Tables().Alias();
    const std::string dataDir = club.Tables().DataDir().string();

    struct TCase {
        const char* What;
        TServerAddress Address;
        std::string Said;
    };
    // Each faulty address is a copy of the good one with a single field changed, so the expected
    // error can name exactly that field.
    TServerAddress down = good, refused = good, noDatabase = good;
    down.Port = "1"; // nothing listens there
    refused.User = "vitalstep_refused";
    noDatabase.Database = "vitalstep_no_such_club";
    const TCase cases[] = {
        {"server down", down, "server \"" + good.Host + ":1\""},
        {"refused user", refused, "user \"vitalstep_refused\""},
        {"no such database", noDatabase, "database \"vitalstep_no_such_club\""},
        {"dropped table", good,
         "Table ckusage not found on the club's database server \"" + good.Host},
    };
    for (const TCase& fault : cases) {
        SCOPED_TRACE(fault.What);
        // Registering the alias again in every case undoes the previous case's bad address; the
        // dropped-table case goes back to the good address.
        Session().AddServerAlias(alias, dataDir, fault.Address);
        // The drop cannot be undone, so this case has to stay last in the array.
        if (std::string(fault.What) == "dropped table")
            club.Tables().DropTable("ckusage");
        for (const char* format : {"txt", "pdf"}) {
            const fs::path file = Dir / (std::string("february.") + format);
            const auto start = std::chrono::steady_clock::now();
            const TCommandRun run = Report({"--from", "2/1/2026", "--to", "3/1/2026", "--format",
                                            format, "-o", file.string()});
            // Fifteen seconds bounds the whole run, so a connection attempt that hangs fails the
            // test rather than stalling it.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
            EXPECT_EQ(run.Status, rcsFailed) << format;
            EXPECT_NE(run.Err.find(fault.Said), std::string::npos) << run.Err;
            EXPECT_FALSE(fs::exists(file)) << format;
        }
    }
    // Every run aimed its output file at Dir, so an empty Dir shows that no format left a file or
    // a partial file behind.
    EXPECT_TRUE(fs::is_empty(Dir.Path()));
}
