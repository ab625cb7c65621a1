/*
 * Tests the clubdb command-line tool: the demo club generator, CSV import of members and
 * check-ins, and the argument handling of RunClubDb. Results are checked against the database
 * files read directly through SQLite. NativeRows attaches the club's table files to an in-memory
 * database and returns each row as fields joined by "|". QueryRows reads the program's own TQuery
 * into the same shape, so both sides can be sorted and compared line for line. Check-in times are
 * compared as whole milliseconds on both sides, so a floating-point difference smaller than that
 * cannot fail a comparison.
 */
#include "cli/ClubDbCommand.h"
#include "cli/ClubDbError.h"
#include "cli/ClubDemo.h"
#include "cli/ClubImport.h"
#include "club/ClubTables.h"
#include "database/Query.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "tests/club/ClubFixture.h"
#include "tests/support/TestDates.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr TDateTime Today = 46100.6; // 19 March 2026, afternoon

// Rows of a native SQLite query over the club's files, each as "a|b|c".
std::vector<std::string> NativeRows(const fs::path& dataDir, const std::string& sql) {
    sqlite3* db = nullptr;
    // The in-memory main database holds nothing; every table comes from an attached file.
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const char* table : {"ckusage", "lead"}) {
        // A table file that does not exist is skipped rather than attached.
        if (!fs::exists(dataDir / (std::string(table) + ".db")))
            continue;
        // Each file is attached read-only under its table's name, so a query can write lead.lead,
        // or plain ckusage, which SQLite finds among the attached databases.
        const std::string attach =
            "ATTACH 'file:" + (dataDir / table).string() + ".db?mode=ro' AS " + table;
        EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    std::vector<std::string> rows;
    // If preparing failed, statement is null and no rows come back, after the failed check above.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            // A NULL column becomes an empty field; every field after the first is preceded by
            // "|".
            row += (i ? "|" : "") + std::string(text ? text : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::string Day(TDateTime value) {
    char text[32];
    // %.17g writes enough digits to round-trip a double, so the SQL literal compares equal to the
    // value the program used.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A check-in time to the millisecond, written the same by both sides of a comparison.
const char* const NativeMilliseconds = "CAST(round(c.Timestamp * 86400000) AS INTEGER)";
std::string Milliseconds(TDateTime value) {
    // 86400000 milliseconds per day; for example, a time of 0.5 days gives 43200000.
    return std::to_string(std::llround(value * 86400000));
}

// The rows of an open query as the native query writes them, the time as its day count.
std::vector<std::string> QueryRows(TQuery& query, const std::vector<std::string>& fields) {
    std::vector<std::string> rows;
    std::string lastMember;
    for (; !query.Eof(); query.Next()) {
        std::string row;
        for (const std::string& field : fields) {
            const TField value = query.FieldByName(field);
            // Timestamp is written in milliseconds and the rest as text; listing Timestamp last
            // lines it up with the millisecond column the native query puts last.
            row += (row.empty() ? "" : "|") +
                   (field == "Timestamp" ? Milliseconds(value.AsDateTime()) : value.AsString());
        }
        const std::string member = query.FieldByName("memberno").AsString();
        // Member numbers are compared as strings, so the query must return them in non-decreasing
        // text order.
        EXPECT_LE(lastMember, member) << "rows out of member-number order";
        lastMember = member;
        rows.push_back(row);
    }
    query.Close();
    // Sorted only after the order check, so the comparison with the native rows ignores the order
    // within a member.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> NativeVisits(const fs::path& dataDir, TDateTime from, TDateTime to,
                                      const std::string& columns) {
    // Joins check-ins to members on leadid = leadno, keeps fitness-enrolled members only, and
    // bounds the time inclusively at both ends; the millisecond column follows the caller's
    // columns.
    std::vector<std::string> rows = NativeRows(
        dataDir, "SELECT " + columns + ", " + NativeMilliseconds +
                     " FROM ckusage c, lead.lead l "
                     "WHERE c.leadid = l.leadno AND l.fitnessenrolled = 1 AND c.Timestamp >= " +
                     Day(from) + " AND c.Timestamp <= " + Day(to));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string Single(const fs::path& dataDir, const std::string& sql) {
    const std::vector<std::string> rows = NativeRows(dataDir, sql);
    // First row, or empty text when there is none; used for single-value queries such as counts.
    return rows.empty() ? "" : rows.front();
}

} // namespace

TEST(ClubDemo, MakesAClubOnWhichBothQueriesReturnWhatTheFilesHold) {
    TClubFixture fixture;
    TFixedClock clock(Today);
    // The club is made in a fresh "club" directory beside the fixture's data directory.
    const fs::path dir = fixture.DataDir().parent_path() / "club";
    const TDemoSummary summary = CreateDemoClub(dir, {});
    const fs::path data = dir / "Data";
    for (const char* file : {"ckusage.db", "lead.db", "user.db"})
        EXPECT_TRUE(fs::is_regular_file(data / file)) << file;
    EXPECT_EQ(ReadFileBytes(dir / "Config" / "DAD.INI"),
              "[General]\nClubName=Riverside Fitness & Wellness\n\n[WorkStations]\n");

    // The alias and the engine settings the tool keeps at fixed values.
    EXPECT_EQ(Session().AliasPath(ClubTables::AliasName), data.string());
    const TEngineConfig config = Session().Config();
    std::string value;
    EXPECT_TRUE(config.ReadValue("\\SYSTEM\\INIT\\;LOCAL SHARE", value));
    EXPECT_EQ(value, "TRUE");
    EXPECT_TRUE(config.ReadValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", value));
    EXPECT_EQ(value, "8192");
    EXPECT_TRUE(config.ReadValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR", value));
    EXPECT_TRUE(fs::is_directory(value)) << value;

    // What makes the club realistic.
    EXPECT_EQ(summary.Members, 300);
    EXPECT_EQ(Single(data, "SELECT count(*) FROM lead.lead"), "300");
    // The enrolled count is random, so only its range is checked.
    EXPECT_NEAR(summary.Enrolled, 100, 25);
    EXPECT_EQ(Single(data, "SELECT count(*) FROM ckusage"), "20000");
    EXPECT_GT(summary.NeverVisiting, 0);
    EXPECT_GT(summary.AtMidnight, 0);
    EXPECT_GT(summary.Dangling, 0);
    // Check-ins whose leadid matches no member are counted natively and must equal the summary's
    // count.
    EXPECT_EQ(
        Single(data,
               "SELECT count(*) FROM ckusage WHERE leadid NOT IN (SELECT leadno FROM lead.lead)"),
        std::to_string(summary.Dangling));
    // Every check-in lies within the 548 days before today's whole day and none falls on today;
    // the query returns "1|1" when both hold.
    EXPECT_EQ(Single(data, "SELECT min(Timestamp) >= " + Day(46100 - 548) +
                               ", max(Timestamp) < 46100 FROM ckusage"),
              "1|1");
    // The fractional part of the day times 24 gives the hour, so "24" means there are check-ins in
    // every hour.
    EXPECT_EQ(
        Single(
            data,
            "SELECT count(DISTINCT CAST((Timestamp - CAST(Timestamp AS INTEGER)) * 24 AS INTEGER)) "
            "FROM ckusage"),
        "24");
    // In SQL, '' is one quote, so this looks for last names containing an apostrophe; the next two
    // look for commas and accented letters.
    EXPECT_NE(Single(data, "SELECT count(*) FROM lead.lead WHERE lastname LIKE '%''%'"), "0");
    EXPECT_NE(Single(data, "SELECT count(*) FROM lead.lead WHERE lastname LIKE '%,%'"), "0");
    EXPECT_NE(
        Single(data,
               "SELECT count(*) FROM lead.lead WHERE firstname || lastname GLOB '*[éüñøöç]*'"),
        "0");

    // The report query for February, and the export query for the whole 18 months, against
    // an independent native query of the same files.
    const TDateTime feb1 = 46054, feb28 = 46081;
    // The report query gets its range built into the SQL text, while the export query below takes
    // it through the pstart and pend parameters.
    TQuery report;
    report.SetDatabaseName("diDeravIvoz");
    report.SQL() = ClubTables::ReportQuerySql(feb1, feb28);
    report.Open();
    const std::vector<std::string> reportRows =
        QueryRows(report, {"memberno", "blue", "firstname", "lastname", "Timestamp"});
    EXPECT_GT(reportRows.size(), 200u);
    // The native side lists the same fields in the same order, with ifnull turning a missing blue
    // into empty text.
    EXPECT_EQ(reportRows, NativeVisits(data, feb1, feb28,
                                       "l.memberno, ifnull(l.blue, ''), l.firstname, l.lastname"));

    TQuery usage;
    usage.SetDatabaseName("diDerAvIvoz");
    usage.SQL() = ClubTables::ExportQuerySql();
    // The 600-day range covers all 548 days of check-ins.
    usage.ParamByName("pstart").SetAsDateTime(46100 - 600);
    usage.ParamByName("pend").SetAsDateTime(46100);
    usage.Open();
    const std::vector<std::string> usageRows =
        QueryRows(usage, {"memberno", "firstname", "lastname", "blue", "Timestamp"});
    // Only check-ins of enrolled members with a matching member row are counted, so the total
    // stays well below the 20000 check-ins.
    EXPECT_GT(usageRows.size(), 5000u);
    EXPECT_EQ(usageRows, NativeVisits(data, 46100 - 600, 46100,
                                      "l.memberno, l.firstname, l.lastname, ifnull(l.blue, '')"));
}

TEST(ClubDemo, TheSameSeedGivesTheSameClubAndAClubIsNeverOverwritten) {
    TClubFixture fixture;
    TFixedClock clock(Today);
    const fs::path base = fixture.DataDir().parent_path();
    // Clubs a and b get identical options; c differs only in its third value.
    const TDemoOptions options{40, 500, 7, {}};
    CreateDemoClub(base / "a", options);
    CreateDemoClub(base / "b", options);
    CreateDemoClub(base / "c", TDemoOptions{40, 500, 8, {}});
    auto dump = [&](const std::string& club) {
        const fs::path data = base / club / "Data";
        // Check-ins in insertion order with full-precision times, followed by every member row, so
        // any difference in content or order shows.
        std::vector<std::string> rows = NativeRows(
            data, "SELECT leadid, printf('%.17g', Timestamp) FROM ckusage ORDER BY rowid");
        const std::vector<std::string> members =
            NativeRows(data, "SELECT * FROM lead.lead ORDER BY leadno");
        rows.insert(rows.end(), members.begin(), members.end());
        return rows;
    };
    EXPECT_EQ(dump("a"), dump("b"));
    EXPECT_NE(dump("a"), dump("c"));

    const std::string before = ReadFileBytes(base / "a" / "Data" / "lead.db");
    // Creating over an existing club throws and leaves its files byte for byte as they were.
    EXPECT_THROW(CreateDemoClub(base / "a", options), EClubDbError);
    EXPECT_EQ(ReadFileBytes(base / "a" / "Data" / "lead.db"), before);
}

TEST(ClubImport, LoadsMembersAndCheckInsFromCsv) {
    TClubFixture fixture;
    const fs::path data = fixture.DataDir();
    const fs::path members = data.parent_path() / "members.csv";
    // The file opens with three extra bytes before a header that writes LeadNo in another case. It
    // uses CRLF line ends and has a blank line. Its quoted fields hold a comma, doubled quotes and
    // an embedded newline.
    WriteFileBytes(members, "\xEF\xBB\xBF"
                            "memberno,LeadNo,lastname,firstname,fitnessenrolled,blue\r\n"
                            "100001,1,\"O'Brien, Jr.\",Zoë,yes,NV1\r\n"
                            "\r\n"
                            "100002,2,\"Say \"\"Hi\"\"\nTwice\",Ann,,\r\n"
                            "100003,3,Peña,José,FALSE,\r\n");
    TImportSummary summary = ImportMembers(data, members);
    // The blank line is skipped, so three members are written.
    EXPECT_EQ(summary.Written, 3);
    // "yes" becomes 1, "FALSE" 0, and an empty value NULL, shown here as "-"; an empty blue is
    // also NULL.
    EXPECT_EQ(
        NativeRows(data, "SELECT leadno, memberno, firstname, lastname, ifnull(blue, '-'), "
                         "ifnull(fitnessenrolled, '-') FROM lead.lead ORDER BY leadno"),
        (std::vector<std::string>{"1|100001|Zoë|O'Brien, Jr.|NV1|1",
                                  "2|100002|Ann|Say \"Hi\"\nTwice|-|-", "3|100003|José|Peña|-|0"}));
    // Importing lead 3 again replaces its row instead of failing.
    WriteFileBytes(members, "leadno,memberno\n3,200003\n");
    summary = ImportMembers(data, members);
    EXPECT_EQ(summary.Replaced, 1);

    const fs::path checkIns = data.parent_path() / "checkins.csv";
    // Four date forms. A date without a time is midnight; 18:05 is 1085 of 1440 minutes, or
    // 0.753472 of a day; 7:30 is 0.3125. Leadid 9 matches no member and is still accepted.
    WriteFileBytes(checkIns, "leadid,timestamp\n"
                             "1,2026-01-31 18:05:00\n"
                             "1,2026-01-31\n"
                             "2,1/31/2026 6:05 PM\n"
                             "9,2026-02-01T07:30\n");
    summary = ImportCheckIns(data, checkIns);
    EXPECT_EQ(summary.Written, 4);
    // 46053 is 31 January 2026.
    EXPECT_EQ(
        NativeRows(
            data,
            "SELECT leadid, printf('%.6f', Timestamp) FROM ckusage ORDER BY Timestamp, leadid"),
        (std::vector<std::string>{"1|46053.000000", "1|46053.753472", "2|46053.753472",
                                  "9|46054.312500"}));
    // The same file again adds nothing.
    summary = ImportCheckIns(data, checkIns);
    // Importing identical check-ins again counts each one as skipped.
    EXPECT_EQ(summary.Written, 0);
    EXPECT_EQ(summary.Skipped, 4);
}

TEST(ClubImport, ABadRowIsNamedByLineAndNothingOfTheFileIsImported) {
    TClubFixture fixture;
    const fs::path data = fixture.DataDir();
    const fs::path file = data.parent_path() / "bad.csv";
    struct TCase {
        bool Members;
        std::string Text;
        std::string Message;
    };
    const TCase cases[] = {
        {true, "leadno,memberno\n1,100\n2,200,extra\n",
         "line 3: 3 fields where the header names 2"},
        {true, "leadno,memberno\n1,100\nx,200\n", "line 3: leadno \"x\" is not a whole number"},
        {true, "leadno,memberno\n1,100\n2,\"two\nlines\"\n1,300\n",
         "line 5: leadno 1 is on line 2 already"},
        {true, "leadno,memberno,fitnessenrolled\n1,100,maybe\n",
         "line 2: fitnessenrolled \"maybe\""},
        {true, "leadno,membernumber\n1,100\n", "line 1: unknown column \"membernumber\""},
        {true, "memberno\n100\n", "line 1: the column \"leadno\" is missing"},
        {true, "leadno,memberno,lastname\n1,100,M\xFCller\n", "line 2: lastname is not UTF-8"},
        {true, "leadno,memberno\n1,\"100\n", "line 2: a quoted field is not closed"},
        {false, "leadid,timestamp\n1,2026-01-31 10:00\n1,31/01/2026\n",
         "line 3: timestamp \"31/01/2026\""},
        {false, "leadid,timestamp\n1,2026-02-30\n", "line 2: timestamp"},
        {false, "", "line 1: the file is empty"},
    };
    // Every case runs twice: once with no tables, and once with tables already holding lead 50 and
    // one check-in for it.
    for (const bool existing : {false, true}) {
        if (existing) { // the tables hold rows already; they must stay as they are
            WriteFileBytes(file, "leadno,memberno\n50,5000\n");
            ImportMembers(data, file);
            WriteFileBytes(file, "leadid,timestamp\n50,2026-01-01\n");
            ImportCheckIns(data, file);
        }
        for (const TCase& c : cases) {
            WriteFileBytes(file, c.Text);
            try {
                if (c.Members)
                    ImportMembers(data, file);
                else
                    ImportCheckIns(data, file);
                // Reaching here means the bad file was accepted.
                ADD_FAILURE() << c.Text;
            } catch (const EClubDbError& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find(c.Message), std::string::npos) << message;
                // Besides the line and reason, each message names the file and says nothing was
                // imported.
                EXPECT_NE(message.find(file.string()), std::string::npos) << message;
                EXPECT_NE(message.find("Nothing from the file was imported"), std::string::npos)
                    << message;
            }
            if (existing) {
                // A rejected file leaves the earlier rows exactly as they were.
                EXPECT_EQ(Single(data, "SELECT group_concat(leadno) FROM lead.lead"), "50")
                    << c.Text;
                EXPECT_EQ(Single(data, "SELECT group_concat(leadid) FROM ckusage"), "50") << c.Text;
            } else {
                // With no earlier data, a rejected file leaves no table file behind.
                EXPECT_FALSE(fs::exists(data / "lead.db")) << c.Text;
                EXPECT_FALSE(fs::exists(data / "ckusage.db")) << c.Text;
            }
        }
    }
}

// A runaway value (an unclosed quote swallowing the rest of a file, say) is quoted cut
// short, at a character boundary, and the message still says where and what.
TEST(ClubImport, ARefusedValueIsQuotedCutShort) {
    TClubFixture fixture;
    const fs::path file = fixture.DataDir().parent_path() / "long.csv";
    // A 100000-character name is quoted as its first 60 characters plus a three-byte marker before
    // the closing quote. In the last case the 60th character is a two-byte letter, which is kept
    // whole before the marker.
    struct TCase {
        std::string Name;   // the refused last name
        std::string Quoted; // as the message quotes it
    } const cases[] = {
        {std::string(100'000, 'x'), "\"" + std::string(60, 'x') + "\xE2\x80\xA6\""},
        // 59 letters and then two-byte ones: cut after the 60th character, not inside it.
        {std::string(59, 'a') + std::string(20, 'o') + "\xC3\xB1" + std::string(40, 'o'),
         "\"" + std::string(59, 'a') + "o\xE2\x80\xA6\""},
        {std::string(59, 'a') + "\xC3\xB1\xC3\xB1\xC3\xB1",
         "\"" + std::string(59, 'a') + "\xC3\xB1\xE2\x80\xA6\""},
    };
    for (const TCase& c : cases) {
        WriteFileBytes(file, "leadno,memberno,lastname\n1,100," + c.Name + "\n");
        try {
            ImportMembers(fixture.DataDir(), file);
            ADD_FAILURE() << "imported";
        } catch (const EClubDbError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("line 2: lastname " + c.Quoted + " is longer than 40"),
                      std::string::npos)
                << message.substr(0, 300);
            // Even for the 100000-character name, the whole message stays under 400 bytes.
            EXPECT_LT(message.size(), 400u);
        }
    }
}

TEST(ClubDbCommand, RunsCommandsAndExplainsItsArguments) {
    TClubFixture fixture;
    std::ostringstream out, err;
    // Help returns 0 and names the commands, a column of each file kind and the configuration file
    // path in use.
    EXPECT_EQ(RunClubDb({"--help"}, out, err), 0);
    const std::string configFile = fixture.ConfigFile().string();
    for (const std::string& part :
         {std::string("clubdb demo DIR"), std::string("import members"),
          std::string("fitnessenrolled"), std::string("leadid"), configFile})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;

    // Each is a usage error (a missing or bad value, or an unknown option, import kind or
    // command); each returns 2 and points to --help.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"demo"},
                                               {"demo", "x", "--members"},
                                               {"demo", "x", "--members", "many"},
                                               {"demo", "x", "--colour", "red"},
                                               {"import", "visits", "f.csv"},
                                               {"frobnicate"}}) {
        // Cleared so each case's check sees only its own output.
        err.str("");
        EXPECT_EQ(RunClubDb(args, out, err), 2);
        EXPECT_NE(err.str().find("clubdb --help"), std::string::npos);
    }

    const fs::path csv = fixture.DataDir().parent_path() / "m.csv";
    WriteFileBytes(csv, "leadno,memberno\n1,100\n");
    out.str("");
    // Without --data, the import goes into the alias's data directory.
    EXPECT_EQ(RunClubDb({"import", "members", csv.string()}, out, err),
              0); // into the alias's directory
    EXPECT_NE(out.str().find("1 members imported"), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(fixture.DataDir() / "lead.db"));

    err.str("");
    EXPECT_EQ(
        RunClubDb({"import", "members", csv.string(), "--data", "/nonexistent/dir"}, out, err), 1);
    EXPECT_NE(err.str().find("/nonexistent/dir"), std::string::npos) << err.str();
}
